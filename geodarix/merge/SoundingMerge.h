#pragma once
// The merge of a GNSS GGA log with an echosounder log into one processed
// sounding file: every depth telegram gets the position interpolated in time
// between the two GGA lines around it, when they are close enough in time.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geodarix/merge/LogText.h"
#include "geodarix/merge/LogTimeScale.h"

// A signed ddmm.mmmm value as "degrees minutes": the degrees field carries the
// sign, also when it is 0 ("-0 30.50000000"); minutes with `decimals`
// decimals. 4807.038 with 8 decimals gives "48 7.03800000".
std::string NmeaToDegMin(long double value, int decimals);

// Signed decimal degrees as a signed ddmm.mmmm value.
long double DegreesToNmea(long double degrees);

// The settings of one merge, as typed; MergeSoundingLogs reads the numbers.
struct MergeSettings {
  std::string interval = "1000";  // expected GGA interval, ms (integer)
  std::string tide = "0.00";
  std::string draft = "0.00";
  std::string soundVelocity = "1500.00";
  bool useSvp = false;
  std::string sensorKind = " 3 ";  // the sensor search text: "SMT", "DPT" or "DBT" name a telegram
  int degDecimals = 8;             // minutes of positions
  int distDecimals = 3;            // elevation, depth and sound velocity
  std::string processedOn;         // local date and time text of the header
};

// The numbers of the settings: the gap limit (3 x the interval) and the tide,
// draft and sound velocity in single precision. A setting that is not a
// number throws ConversionError.
struct MergeNumbers {
  long double limit = 0;
  float tide = 0, draft = 0, soundVelocity = 0;
};
MergeNumbers ReadMergeNumbers(const MergeSettings& settings);

struct MergeOutcome {
  long records = 0;
  bool knownTelegram = true;  // false: the sensor search text names no depth telegram
  bool written = true;        // false: `write` refused a piece, and the merge stopped there
  // False when the logs cannot be put on one time scale: the sensor lines
  // stamped from `doubtFirst` to `doubtLast` (their stamps as written)
  // cannot be placed, for `doubtReason`. Nothing is written then.
  bool oneTimeScale = true;
  std::string doubtFirst, doubtLast;
  DoubtReason doubtReason = DoubtReason::kDay;
  // Where no record was made from two dated logs whose times would meet were
  // the sensor log's dates that many days back (a negative count: on): the
  // days between the two logs' dates; 0 otherwise.
  long datesApart = 0;
};

// Reads the settings (a setting that is not a number throws ConversionError
// before anything is merged), puts every line of both logs on one time scale
// (LogTimeScale: with their dates when both logs carry dates, else by their
// times of day and what the other log holds), or, when that cannot be told,
// writes nothing and says so in the outcome; then pairs each depth with the
// GGA lines around it. Longitudes interpolate the short way round, across
// the 180° meridian too. Hands the
// header lines and the records (each line ending in CR LF) to `write` in
// order, in pieces of about a megabyte; the records are made on several
// threads, while `write` and `progress` are called on the calling thread
// only. `progress` gets the index of every (n / 100 + 1)-th sensor line.
// `svpTable` is the sound-velocity table's lines.
MergeOutcome MergeSoundingLogs(const LogText& gga, const LogText& sensor,
                               const std::vector<std::string>& svpTable, const MergeSettings& settings,
                               const std::function<bool(std::string_view)>& write,
                               const std::function<void(int)>& progress = {});

// The same, but each piece is written where it belongs in the text by the
// worker thread that made it, several at once: `writeAt` gets the offset of
// the bytes in the whole text (the pieces tile it from 0, each once) and may
// be called on several threads at the same time. A false answer ends the
// merge; `progress` is still called on the calling thread only.
MergeOutcome MergeSoundingLogsAt(const LogText& gga, const LogText& sensor,
                                 const std::vector<std::string>& svpTable, const MergeSettings& settings,
                                 const std::function<bool(std::size_t offset, std::string_view bytes)>& writeAt,
                                 const std::function<void(int)>& progress = {});

struct MergedSoundings : MergeOutcome {
  std::string text;  // header lines and records
};

// The same, collecting the whole text.
MergedSoundings MergeSoundingLogs(const LogText& gga, const LogText& sensor,
                                  const std::vector<std::string>& svpTable, const MergeSettings& settings,
                                  const std::function<void(int)>& progress = {});

// The output file beside a GGA log.
std::string MergedLogPath(const std::string& ggaLogPath);
