#include "geodarix/merge/SoundingMerge.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <string_view>
#include <unordered_map>

#include "geodarix/merge/LogTime.h"
#include "geodarix/merge/LogTimeScale.h"
#include "geodarix/merge/RisingSearch.h"
#include "geodarix/files/SvpTable.h"
#include "platform/OrderedPieces.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/UsableCores.h"

namespace {

// One GGA line's time on the merge's time scale (that of the line before
// when it has no stamp) unless it has no place there, and its stretch; its
// fix is the log table's.
struct GgaFix {
  long double time = 0;
  bool placed = false;
  int stretch = -1;
};

// Depth lines or GGA lines per piece of work: a piece of records is about a
// megabyte of text.
constexpr std::size_t kPieceLines = 4096;

unsigned Threads() { return std::clamp(UsableCores(), 1u, 8u); }

std::vector<GgaFix> ReadGgaLog(const LogTable& lines, const LogPlaces& places) {
  // Every line takes its place on its own, so pieces of the log are placed on
  // several threads; only a line without a stamp takes the time of the line
  // before.
  std::vector<GgaFix> fixes(lines.size());
  ForEachPiece((lines.size() + kPieceLines - 1) / kPieceLines, Threads(), [&](std::size_t p) {
    std::size_t hint = 0;
    for (std::size_t i = p * kPieceLines; i < std::min(lines.size(), (p + 1) * kPieceLines); ++i) {
      const std::optional<LinePlace>& place = places.At(i, hint);
      const std::optional<LogStamp> stamp = lines.Stamp(i);
      if (!stamp || !place) continue;
      fixes[i].placed = true;
      fixes[i].stretch = place->stretch;
      fixes[i].time = places.Time(*stamp, *place);
    }
  });
  std::size_t hint = 0;
  for (std::size_t i = 1; i < fixes.size(); ++i) {
    if (lines.HasStamp(i) || !fixes[i - 1].placed) continue;
    if (const std::optional<LinePlace>& place = places.At(i, hint)) {
      fixes[i].placed = true;
      fixes[i].stretch = place->stretch;
      fixes[i].time = fixes[i - 1].time;
    }
  }
  return fixes;
}

// The latest time of the placed GGA lines up to each line: rising, so that
// the first line later than a time is found by halving.
std::vector<long double> LatestTimes(const std::vector<GgaFix>& fixes) {
  std::vector<long double> latest(fixes.size());
  long double most = -std::numeric_limits<long double>::infinity();
  for (std::size_t g = 0; g < fixes.size(); ++g) {
    if (fixes[g].placed) most = std::max(most, fixes[g].time);
    latest[g] = most;
  }
  return latest;
}

// The depth template of a telegram kind; nullptr when the kind names none.
const char* DepthTemplate(const std::string& kind) {
  if (kind == "SMT") return "%*s %*s %*8s,%lf";
  if (kind == "DPT") return "%*s %*s %*6s,%lf";
  if (kind == "DBT") return "%*s %*s %*6s,%*lf,%*1s,%lf";
  return nullptr;
}

// Degrees brought into -180 (excluded) to 180, so that a difference of
// longitudes goes the short way round, across the 180° meridian if need be.
long double WrappedLongitude(long double degrees) {
  const long double wrapped = std::remainder(degrees, 360.0L);
  return wrapped == -180 ? 180 : wrapped;
}

float SingleSetting(const std::string& text) { return static_cast<float>(StrToFloat(text)); }

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

// NmeaToDegMin appended to `text`.
void AppendNmeaToDegMin(std::string& text, long double value, int decimals) {
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  long double degrees = std::trunc(magnitude / 100);
  long double minutes = magnitude - 100 * degrees;
  // Minutes that round up to a whole 60 carry into the degrees: the minutes
  // as written decide, and below 59 they cannot reach 60. A text that is no
  // number ("NAN") fails to read, as it always has.
  long double written = 0;
  if (!(minutes < 59) && !FloatToStrFReadBack(minutes, 18, decimals, written)) {
    written = StrToFloat(FloatToStrF(minutes, ffFixed, 18, decimals));
  }
  if (written >= 60) {
    degrees += 1;
    minutes = 0;
  }
  if (negative) text += '-';
  AppendFloatToStrFixed(text, degrees, 18, 0);
  text += ' ';
  AppendFloatToStrFixed(text, minutes, 18, decimals);
}

void AppendInteger(std::string& text, long value) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::string NmeaToDegMin(long double value, int decimals) {
  std::string text;
  AppendNmeaToDegMin(text, value, decimals);
  return text;
}

long double DegreesToNmea(long double degrees) {
  const long double magnitude = std::fabs(degrees);
  const long double whole = std::floor(magnitude);
  const long double value = whole * 100 + (magnitude - whole) * 60;
  return std::signbit(degrees) ? -value : value;
}

namespace {

// What the merge of every depth line reads; shared by the threads that make
// the records, none of which changes it.
struct MergeContext {
  const LogText& gga;
  const LogText& sensor;
  const LogTable& ggaTable;
  const LogTable& sensorTable;
  const MergeSettings& settings;
  MergeNumbers numbers;
  const char* depthTemplate;
  const LogPlaces& sensorPlaces;
  std::vector<GgaFix> fixes;
  std::vector<long double> latest;  // LatestTimes of the fixes
  std::unordered_map<int, float> velocities;
};

// The last depth line with a stamp before each piece of lines, and the first
// after it with a stamp and a place: each piece is searched from its ends
// only, and what it found is handed on to the pieces beyond it, so that
// lines without stamps are read once.
struct StampedAround {
  std::vector<std::optional<std::size_t>> before, after;
};

StampedAround StampedLinesAround(const LogTable& sensor, const LogPlaces& places, std::size_t pieces) {
  StampedAround around{std::vector<std::optional<std::size_t>>(pieces),
                       std::vector<std::optional<std::size_t>>(pieces)};
  for (std::size_t p = 1; p < pieces; ++p) {
    around.before[p] = around.before[p - 1];
    for (std::size_t s = p * kPieceLines; s-- > (p - 1) * kPieceLines;) {
      if (sensor.HasStamp(s)) {
        around.before[p] = s;
        break;
      }
    }
  }
  for (std::size_t p = pieces; p-- > 1;) {
    around.after[p - 1] = around.after[p];
    std::size_t hint = 0;
    for (std::size_t s = p * kPieceLines; s < std::min(sensor.size(), (p + 1) * kPieceLines); ++s) {
      if (sensor.HasStamp(s) && places.At(s, hint)) {
        around.after[p - 1] = s;
        break;
      }
    }
  }
  return around;
}

// The time of depth line `line`, which has a stamp, where it has a place; a
// line without a stamp after it counts with it.
std::optional<long double> TimeOf(const MergeContext& context, std::optional<std::size_t> line) {
  if (!line) return std::nullopt;
  std::size_t hint = 0;
  const std::optional<LinePlace>& place = context.sensorPlaces.At(*line, hint);
  return place ? std::optional(context.sensorPlaces.Time(*context.sensorTable.Stamp(*line), *place))
               : std::nullopt;
}

// The records of the depth lines [from, to), appended to `text`; returns how
// many. A depth takes its position between two GGA lines one after the other
// in one run of the GGA log's stretches (LinePlace), the earlier at or before
// its time and the later after it, at most the limit apart. A depth line without a readable
// stamp was read after the line with the time read last and before the next
// line with a stamp and a place: it takes the time between theirs as far on
// as its line lies between them, as the sounder's steady pings put it. The
// time read last alone would be its line's forerunner's, a ping early. With
// no such line after it, it counts with the time read last. Where the next
// stamp with a place shows that its lines were read over more than the
// limit, their times are known no better than a position across a gap over
// the limit, and they get no record.
long MergeLines(const MergeContext& context, std::size_t from, std::size_t to,
                std::optional<std::size_t> stampedBefore, std::optional<std::size_t> stampedAfter,
                std::string& text) {
  const auto& [gga, sensor, ggaTable, sensorTable, settings, numbers, depthTemplate, sensorPlaces, fixes, latest,
               velocities] = context;
  const auto [limit, tide, draft, soundVelocity] = numbers;
  long records = 0;
  std::size_t placeHint = 0, fixHint = 0;
  std::optional<long double> sensorTime = TimeOf(context, stampedBefore);
  std::optional<std::size_t> timedLine = stampedBefore;  // the line sensorTime was read from
  std::size_t runEnd = from;  // lines up to here without stamps are judged
  bool runTimed = true;
  std::size_t nextPlaced = from, nextHint = 0;  // the first line from here on with a stamp and a place
  // The lines and times around the run without stamps, where a later one is known.
  std::size_t runFrom = 0, runTo = 0;
  long double runFromTime = 0, runToTime = 0;
  for (std::size_t s = from; s < to; ++s) {
    const std::string_view line = sensor[s];
    const std::optional<LinePlace>& place = sensorPlaces.At(s, placeHint);
    const std::optional<LogStamp> stamp = sensorTable.Stamp(s);
    if (stamp) {
      sensorTime = place ? std::optional(sensorPlaces.Time(*stamp, *place)) : std::nullopt;
      timedLine = s;
    } else if (sensorTime && s >= runEnd) {
      runEnd = s + 1;
      while (runEnd < to && !sensorTable.HasStamp(runEnd)) ++runEnd;
      nextPlaced = std::max(nextPlaced, runEnd);
      while (nextPlaced < to && !(sensorTable.HasStamp(nextPlaced) && sensorPlaces.At(nextPlaced, nextHint))) {
        ++nextPlaced;
      }
      const std::optional<std::size_t> next = nextPlaced < to ? std::optional(nextPlaced) : stampedAfter;
      const std::optional<long double> nextTime = TimeOf(context, next);
      runTimed = !nextTime || *nextTime - *sensorTime <= limit;
      runFrom = *timedLine;
      runFromTime = *sensorTime;
      runTo = nextTime && *nextTime >= *sensorTime ? *next : runFrom;
      runToTime = nextTime.value_or(runFromTime);
    }
    if (!sensorTime || (s < runEnd && !runTimed)) continue;
    long double t = *sensorTime;
    if (!stamp && runTo > runFrom) {
      t = runFromTime + (runToTime - runFromTime) * static_cast<long double>(s - runFrom) /
                            static_cast<long double>(runTo - runFrom);
    }

    // The first GGA line whose latest time is later than t.
    const std::size_t later = FirstAfter(latest, t, fixHint, std::less<>());
    if (later == 0 || later == fixes.size()) continue;
    const GgaFix& before = fixes[later - 1];
    const GgaFix& after = fixes[later];
    if (!before.placed || before.stretch != after.stretch || after.time - before.time > limit) continue;
    const std::optional<GgaSentenceFix>& fixBefore = ggaTable.Fix(later - 1);
    const std::optional<GgaSentenceFix>& fixAfter = ggaTable.Fix(later);
    if (!fixBefore || !fixAfter) continue;

    double depth = 0;
    if (ScanTemplate(line, depthTemplate, {&depth}) != 1) continue;

    const long double f = (t - before.time) / (after.time - before.time);
    const long double latitude = fixBefore->latitude + f * (fixAfter->latitude - fixBefore->latitude);
    const long double longitude =
        WrappedLongitude(fixBefore->longitude + f * WrappedLongitude(fixAfter->longitude - fixBefore->longitude));

    float velocity = soundVelocity;
    if (settings.useSvp) {
      const long double k = std::nearbyint(static_cast<long double>(depth));
      if (k >= 0 && k <= 1e6L) {
        if (auto found = velocities.find(static_cast<int>(k)); found != velocities.end()) velocity = found->second;
      }
    }
    const auto elevation = static_cast<double>(static_cast<long double>(tide) - draft -
                                               static_cast<long double>(depth) * velocity / 1500.0L);

    // Every number goes straight into the piece's text: no string per field.
    AppendNmeaToDegMin(text, DegreesToNmea(latitude), settings.degDecimals);
    text += ' ';
    AppendNmeaToDegMin(text, DegreesToNmea(longitude), settings.degDecimals);
    text += ' ';
    AppendFloatToStrFixed(text, elevation, 18, settings.distDecimals);
    text += ' ';
    AppendFloatToStrFixed(text, depth, 18, settings.distDecimals);
    text += ' ';
    AppendFloatToStrFixed(text, velocity, 18, settings.distDecimals);
    text += " Fix ";
    AppendInteger(text, fixBefore->fix);
    text += ",Raw_SBES_Begin->,";
    text += line;
    text += ",<-Raw_SBES_End,Raw_GPS_Begin->,";
    text += gga[later - 1];
    text += ",<-Raw_GPS_End\r\n";
    ++records;
  }
  return records;
}

}  // namespace

MergeNumbers ReadMergeNumbers(const MergeSettings& settings) {
  MergeNumbers numbers;
  numbers.limit = 3.0L * StrToInt(settings.interval);
  numbers.tide = SingleSetting(settings.tide);
  numbers.draft = SingleSetting(settings.draft);
  numbers.soundVelocity = SingleSetting(settings.soundVelocity);
  return numbers;
}

namespace {

// The days from the GGA log's dates to the sensor log's where moving the
// sensor log back by them lays its time over the GGA log's; 0 where the logs
// already meet, or never would.
long DaysApart(const LogTable& gga, const LogTable& sensor) {
  // A log's first and last dated stamp, ms.
  const auto span = [](const LogTable& lines) -> std::optional<std::pair<long double, long double>> {
    std::optional<long double> first, last;
    for (std::size_t i = 0; i < lines.size() && !first; ++i) {
      if (const std::optional<LogStamp> stamp = lines.Stamp(i); stamp && stamp->day) {
        first = *stamp->day * kDayMs + stamp->ms;
      }
    }
    for (std::size_t i = lines.size(); i-- > 0 && !last;) {
      if (const std::optional<LogStamp> stamp = lines.Stamp(i); stamp && stamp->day) {
        last = *stamp->day * kDayMs + stamp->ms;
      }
    }
    if (!first) return std::nullopt;
    return std::pair{*first, *last};
  };
  const auto ggaSpan = span(gga), sensorSpan = span(sensor);
  if (!ggaSpan || !sensorSpan) return 0;
  const long double middleApart =
      (sensorSpan->first + sensorSpan->second - ggaSpan->first - ggaSpan->second) / 2 / kDayMs;
  const long days = std::lround(middleApart);
  const long double moved = days * kDayMs;
  const bool meetMoved = sensorSpan->first - moved <= ggaSpan->second && sensorSpan->second - moved >= ggaSpan->first;
  const bool meet = sensorSpan->first <= ggaSpan->second && sensorSpan->second >= ggaSpan->first;
  return days != 0 && meetMoved && !meet ? days : 0;
}

// The merge, its text handed on either in order to `write` on the calling
// thread or, when `writeAt` is given, at its offsets by the threads that make it.
MergeOutcome Merge(const LogText& gga, const LogText& sensor, const std::vector<std::string>& svpTable,
                   const MergeSettings& settings, const std::function<bool(std::string_view)>& write,
                   const std::function<bool(std::size_t, std::string_view)>& writeAt,
                   const std::function<void(int)>& progress) {
  const MergeNumbers numbers = ReadMergeNumbers(settings);

  MergeOutcome merged;
  std::string out;
  const char* depthTemplate = DepthTemplate(settings.sensorKind);
  merged.knownTelegram = depthTemplate != nullptr;
  AppendLine(out, "Tavmor Echovane Automated Processing");
  AppendLine(out, "Processed on: " + settings.processedOn);
  AppendLine(out, "Tide Height: " + settings.tide);
  AppendLine(out, "Transducer Draft: " + settings.draft);
  AppendLine(out, settings.useSvp ? std::string("Sound Velocity: SV Profile Used")
                                  : "Sound Velocity: " + settings.soundVelocity);
  AppendLine(out, "Time: UTC");
  const auto writeHeader = [&] { merged.written = writeAt ? writeAt(0, out) : write(out); };
  if (!depthTemplate) {
    writeHeader();
    return merged;
  }
  // Every line of both logs gets its place in time first; where that cannot
  // be told, nothing is written.
  const LogTable ggaTable(gga, LogTable::Kind::kGga), sensorTable(sensor, LogTable::Kind::kSensor);
  const LogTimeScale scale(ggaTable, sensorTable, numbers.limit);
  if (const std::optional<TimeScaleDoubt>& doubt = scale.Doubt()) {
    merged.oneTimeScale = false;
    merged.doubtFirst = LogStampText(sensor[doubt->firstLine]);
    merged.doubtLast = LogStampText(sensor[doubt->lastLine]);
    merged.doubtReason = doubt->reason;
    return merged;
  }
  writeHeader();
  if (!merged.written) return merged;
  MergeContext context{gga,
                       sensor,
                       ggaTable,
                       sensorTable,
                       settings,
                       numbers,
                       depthTemplate,
                       scale.Sensor(),
                       ReadGgaLog(ggaTable, scale.Gga()),
                       {},
                       settings.useSvp ? SvpVelocities(svpTable) : std::unordered_map<int, float>{}};
  context.latest = LatestTimes(context.fixes);
  // Every depth line finds its positions on its own, so the pieces are made
  // on several threads at once.
  const std::size_t pieces = (sensor.size() + kPieceLines - 1) / kPieceLines;
  const StampedAround stamped = StampedLinesAround(sensorTable, scale.Sensor(), pieces);
  // A record holds its two raw lines and about 130 characters more.
  const std::size_t pieceBytes =
      kPieceLines * ((sensor.Bytes() / std::max<std::size_t>(1, sensor.size())) +
                     (gga.Bytes() / std::max<std::size_t>(1, gga.size())) + 160);
  // The texts of written pieces are made again into later pieces: their
  // memory is in use already, where a new one would fault in page by page.
  std::mutex spareMutex;
  std::vector<std::string> spare;
  // A piece's place in the file is known once the pieces before it are made:
  // each waits for that, then is written at once, beside the others. A piece
  // whose making failed places none after it.
  std::mutex placeMutex;
  std::condition_variable placedChanged;
  std::size_t placedPieces = 0, placedBytes = out.size();
  bool placingStopped = false;
  std::atomic<bool> writeFailed{false};
  const auto writeInPlace = [&](std::size_t p, const std::string& text) {
    std::size_t offset = 0;
    {
      std::unique_lock lock(placeMutex);
      placedChanged.wait(lock, [&] { return placedPieces == p || placingStopped; });
      if (placingStopped) return;
      offset = placedBytes;
      placedBytes += text.size();
      placedPieces = p + 1;
    }
    placedChanged.notify_all();
    if (!text.empty() && !writeFailed && !writeAt(offset, text)) writeFailed = true;
  };
  const auto stopPlacing = [&] {
    {
      const std::lock_guard lock(placeMutex);
      placingStopped = true;
    }
    placedChanged.notify_all();
  };
  std::vector<long> records(pieces);
  const std::size_t step = sensor.size() / 100 + 1;
  merged.written = MakePiecesInOrder(
      pieces, Threads(),
      [&](std::size_t p) {
        std::string text;
        {
          const std::lock_guard lock(spareMutex);
          if (!spare.empty()) {
            text = std::move(spare.back());
            spare.pop_back();
          }
        }
        text.clear();
        try {
          text.reserve(pieceBytes);
          records[p] = MergeLines(context, p * kPieceLines, std::min(sensor.size(), (p + 1) * kPieceLines),
                                  stamped.before[p], stamped.after[p], text);
        } catch (...) {
          if (writeAt) stopPlacing();
          throw;
        }
        if (writeAt) writeInPlace(p, text);
        return text;
      },
      [&](std::size_t p, std::string& text) {
        // The progress of every step-th depth line, as if merged one by one.
        const std::size_t end = std::min(sensor.size(), (p + 1) * kPieceLines);
        for (std::size_t s = (p * kPieceLines + step - 1) / step * step; progress && s < end; s += step) {
          progress(static_cast<int>(s));
        }
        merged.records += records[p];
        const bool written = writeAt ? !writeFailed : text.empty() || write(text);
        const std::lock_guard lock(spareMutex);
        spare.push_back(std::move(text));
        return written;
      });
  if (merged.written && merged.records == 0 && scale.ByDate()) merged.datesApart = DaysApart(ggaTable, sensorTable);
  return merged;
}

}  // namespace

MergeOutcome MergeSoundingLogs(const LogText& gga, const LogText& sensor,
                               const std::vector<std::string>& svpTable, const MergeSettings& settings,
                               const std::function<bool(std::string_view)>& write,
                               const std::function<void(int)>& progress) {
  return Merge(gga, sensor, svpTable, settings, write, {}, progress);
}

MergeOutcome MergeSoundingLogsAt(const LogText& gga, const LogText& sensor,
                                 const std::vector<std::string>& svpTable, const MergeSettings& settings,
                                 const std::function<bool(std::size_t offset, std::string_view bytes)>& writeAt,
                                 const std::function<void(int)>& progress) {
  return Merge(gga, sensor, svpTable, settings, {}, writeAt, progress);
}

MergedSoundings MergeSoundingLogs(const LogText& gga, const LogText& sensor,
                                  const std::vector<std::string>& svpTable, const MergeSettings& settings,
                                  const std::function<void(int)>& progress) {
  MergedSoundings merged;
  static_cast<MergeOutcome&>(merged) = MergeSoundingLogs(
      gga, sensor, svpTable, settings,
      [&](std::string_view piece) {
        merged.text += piece;
        return true;
      },
      progress);
  return merged;
}

std::string MergedLogPath(const std::string& ggaLogPath) { return ggaLogPath + "+SENSOR.log.csv"; }
