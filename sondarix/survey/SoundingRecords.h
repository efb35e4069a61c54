#pragma once
// The session's sounding records: Coordinates.csv (every value of a sounding)
// and Simple XYZ.csv (grid position and elevation). One record per parsed
// telegram with a high-frequency depth; each file gets its header when it is
// empty, lines end CR LF.
#include <string>

extern const char* const kCoordinatesCsvHeader;
extern const char* const kSimpleXyzHeader;

struct SoundingRecord {
  std::string dateTime;  // DateTimeToStr text of the moment of recording
  double latitude = 0, longitude = 0;
  double easting = 0, northing = 0;
  double trueHi = 0, trueLo = 0;
  double rawHi = 0, rawLo = 0;
  std::string formatName;
  double soundVelocity = 0;
  double draft = 0;  // TransducerDraft, which can differ from the draft the correction used
  int fixQuality = 0;
  double rtkAntennaHeight = 0;
  double manualTide = 0;
  double rtkTide = 0;
};

// One line without its line end.
std::string CoordinatesCsvLine(const SoundingRecord& record);
std::string SimpleXyzLine(const SoundingRecord& record);

// Appends line + CR LF to path, preceded by header + CR LF when the file is
// missing or empty. False when the file cannot be written.
bool AppendCsvRecord(const std::string& path, const std::string& header, const std::string& line);

// Where the record went: the path itself or a numbered sibling
// ("<name>_1.csv" ... "<name>_99.csv") when the path is locked or unwritable;
// empty when none of them took it.
std::string AppendCsvRecordWithFallback(const std::string& path, const std::string& header,
                                        const std::string& line);
