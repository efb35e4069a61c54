#pragma once
// The offsets the surveyor confirms before a line: their checks, the
// messages (English, or Turkish for any other language code) and the block
// appended to the day's Offsets.log, the record post-processing relies on.
#include <string>

struct OffsetsEntry {
  std::string time;      // the clock label at confirmation
  std::string location, surveyBoat, surveyor;
  std::string offsetA, offsetB, offsetC, soundVelocity, tideHeight;
};

// The edit a refusal points the surveyor to.
enum class OffsetsField { None, OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor };

struct OffsetsCheck {
  OffsetsField field = OffsetsField::None;  // None: accepted
  std::string message;                      // UTF-8
};

bool IsEnglish(const std::string& languageCode);

// The checks in their order: the numbers (scanf "%lf" must read one value),
// the names (empty refused), then the strict number conversion (throws
// ConversionError for "1.5m"), the offsets geometry |A + C - B| <= 0.025 and
// the sound velocity 1300..1700.
OffsetsCheck CheckOffsets(const OffsetsEntry& entry, const std::string& languageCode);

// The warning for a clock text with ":" (no refusal).
std::string TimeFormatWarning(const std::string& languageCode);

// The block in UTF-8 with "\n" line breaks; the log file gets it in
// Windows-1254 with CR LF.
std::string OffsetsLogBlock(const OffsetsEntry& entry, bool profileUsed, const std::string& languageCode);

// Appends the block to the file; false when the file cannot be written.
bool AppendOffsetsLog(const std::string& path, const std::string& block);
