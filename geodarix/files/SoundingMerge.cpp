#include "geodarix/files/SoundingMerge.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <string_view>
#include <unordered_map>

#include "geodarix/files/LogTime.h"
#include "geodarix/files/SvpTable.h"
#include "geodarix/files/TimeRuns.h"
#include "platform/OrderedPieces.h"
#include "platform/NmeaFields.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/UsableCores.h"

namespace {

// One GGA line, read once: its time (the last readable one when it has none)
// and, when the sentence reads whole, its signed position and fix quality.
struct GgaFix {
  long double time = 0;
  bool usable = false;
  long double latitude = 0;   // decimal degrees, south negative
  long double longitude = 0;  // decimal degrees, west negative
  long fix = 0;
};

// The sentence must read whole with the GGA template; the position then comes
// from its fields, hemispheres applied.
std::optional<GgaFix> ReadGgaSentence(std::string_view sentence) {
  long double latitude = 0, longitude = 0, hdop = 0, altitude = 0;
  long fix = 0, satellites = 0;
  if (ScanTemplate(sentence, "%*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s",
                   {&latitude, &longitude, &fix, &satellites, &hdop, &altitude}) != 6) {
    return std::nullopt;
  }
  // The first six comma-separated fields, as views: one sentence a fix makes
  // no strings.
  std::string_view fields[6];
  std::size_t start = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    if (start > sentence.size()) return std::nullopt;
    const std::size_t end = std::min(sentence.find(',', start), sentence.size());
    fields[i] = sentence.substr(start, end - start);
    start = end + 1;
  }
  GgaFix read;
  read.usable = true;
  read.latitude = NMEAToDegrees(fields[2], fields[3]);
  read.longitude = NMEAToDegrees(fields[4], fields[5]);
  read.fix = fix;
  return read;
}

// Depth lines or GGA lines per piece of work: a piece of records is about a
// megabyte of text.
constexpr std::size_t kPieceLines = 4096;

unsigned Threads() { return std::clamp(UsableCores(), 1u, 8u); }

std::vector<GgaFix> ReadGgaLog(const LogText& lines, LogClock clock) {
  // Every line reads on its own, so pieces of the log are read on several
  // threads; only the clock (whose day moves on at midnight) and the time
  // carried over lines without one need their order. Until then a fix holds
  // its time of day, and a line's date waits beside it in a few bytes.
  struct LineDate {
    bool timed = false;
    std::optional<std::int32_t> day;
  };
  std::vector<GgaFix> fixes(lines.size());
  std::vector<LineDate> dates(lines.size());
  ForEachPiece((lines.size() + kPieceLines - 1) / kPieceLines, Threads(), [&](std::size_t p) {
    for (std::size_t i = p * kPieceLines; i < std::min(lines.size(), (p + 1) * kPieceLines); ++i) {
      const std::string_view line = lines[i];
      // A line without a readable time has no readable sentence either.
      const std::optional<LogStamp> stamp = ReadLogStamp(line);
      if (!stamp) continue;
      if (std::optional<GgaFix> read = ReadGgaSentence(AfterLogStamp(line))) fixes[i] = *read;
      fixes[i].time = stamp->ms;
      dates[i].timed = true;
      if (stamp->day) dates[i].day = static_cast<std::int32_t>(*stamp->day);
    }
  });
  // The stamps ahead of a line are read from the fixes, before the clock changes their times.
  LogStamps stamps(fixes.size(), [&](std::size_t i) {
    return dates[i].timed ? std::optional(LogStamp{dates[i].day, fixes[i].time}) : std::nullopt;
  });
  long double lastTime = 0;
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    if (const std::optional<LogStamp> stamp = stamps.At(i)) lastTime = clock.Time(*stamp, stamps.After(i));
    fixes[i].time = lastTime;
  }
  return fixes;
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
  const MergeSettings& settings;
  MergeNumbers numbers;
  const char* depthTemplate;
  std::vector<GgaFix> fixes;
  std::unordered_map<int, float> velocities;
};

// Where the merge stands between two depth lines: the GGA line its search
// starts from, the time read last from a depth line, and the depth log's
// clock (the day it has reached).
struct MergeState {
  std::size_t start = 0;
  long double sensorTime = 0;
  LogClock clock;
};

// Where a piece's depth lines found GGA pairs within the limit: the runs of
// such depths one after the other (first and last time), and the times of
// those that found none.
struct DepthPlaces {
  long placed = 0;
  std::vector<std::pair<long double, long double>> runs;
  std::vector<long double> unplaced;
};

// The merge of the depth lines [from, to) from `state`, which it moves on;
// appends their records to `text` and counts them, and notes in `places`
// (when given) where the depths found pairs. Without `text` it only moves the
// state on, exactly as making the records would.
long MergeLines(const MergeContext& context, std::size_t from, std::size_t to, MergeState& state,
                std::string* text, DepthPlaces* places = nullptr) {
  const auto& [gga, sensor, settings, numbers, depthTemplate, fixes, velocities] = context;
  const auto [limit, tide, draft, soundVelocity] = numbers;
  std::size_t& start = state.start;
  long double& sensorTime = state.sensorTime;
  long records = 0;
  bool inRun = false;  // the depth before found a pair, in this piece
  LogStamps stamps(sensor);
  for (std::size_t s = from; s < to; ++s) {
    const std::string_view line = sensor[s];
    if (const std::optional<LogStamp> stamp = stamps.At(s)) sensorTime = state.clock.Time(*stamp, stamps.After(s));
    const long double t = sensorTime;

    std::optional<std::size_t> earlier, later;
    for (std::size_t g = start; g < fixes.size(); ++g) {
      if (fixes[g].time > t) {
        later = g;
        break;
      }
      earlier = g;
    }
    if (earlier) {
      // Later depths search from here, whether or not this one gets a record.
      start = *earlier;
    }
    if (text == nullptr) continue;
    if (!earlier || !later || fixes[*later].time - fixes[*earlier].time > limit) {
      if (places != nullptr) places->unplaced.push_back(t);
      inRun = false;
      continue;
    }
    if (places != nullptr) {
      ++places->placed;
      // A run goes on while the depths find pairs one after the other, in rising time.
      if (inRun && t >= places->runs.back().second) {
        places->runs.back().second = t;
      } else {
        places->runs.emplace_back(t, t);
      }
      inRun = true;
    }
    const GgaFix& before = fixes[*earlier];
    const GgaFix& after = fixes[*later];
    if (!before.usable || !after.usable) continue;

    double depth = 0;
    if (ScanTemplate(line, depthTemplate, {&depth}) != 1) continue;

    const long double f = (t - before.time) / (after.time - before.time);
    const long double latitude = before.latitude + f * (after.latitude - before.latitude);
    const long double longitude =
        WrappedLongitude(before.longitude + f * WrappedLongitude(after.longitude - before.longitude));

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
    std::string& out = *text;
    AppendNmeaToDegMin(out, DegreesToNmea(latitude), settings.degDecimals);
    out += ' ';
    AppendNmeaToDegMin(out, DegreesToNmea(longitude), settings.degDecimals);
    out += ' ';
    AppendFloatToStrFixed(out, elevation, 18, settings.distDecimals);
    out += ' ';
    AppendFloatToStrFixed(out, depth, 18, settings.distDecimals);
    out += ' ';
    AppendFloatToStrFixed(out, velocity, 18, settings.distDecimals);
    out += " Fix ";
    AppendInteger(out, before.fix);
    out += ",Raw_SBES_Begin->,";
    out += line;
    out += ",<-Raw_SBES_End,Raw_GPS_Begin->,";
    out += gga[*earlier];
    out += ",<-Raw_GPS_End\r\n";
    ++records;
  }
  return records;
}

// What a piece of depth lines does to the depth log's clock, found from its
// stamps alone, by a clock that starts with no stamp before.
struct ClockSpan {
  std::optional<LogClock> end;           // nothing until the piece is read
  std::optional<std::size_t> lastDated;  // the piece's last line whose date set the day
};

// The clock after the depth lines [from, to), from the clock before them and
// the clock of the lines alone. The two meet where they stand at the same
// point of their days (mostly at the first stamp, later when that one is out
// of line next to the log before it) and from there run alike, whole days
// apart, until a date sets the same day on both.
LogClock AfterSpan(const LogText& sensor, std::size_t from, std::size_t to, const LogClock& before,
                   const ClockSpan& span, bool byDate) {
  LogClock clock = before, alone(byDate);
  LogStamps stamps(sensor);
  for (std::size_t s = from; s < to; ++s) {
    const std::optional<LogStamp> stamp = stamps.At(s);
    if (!stamp) continue;
    const std::span<const LogStamp> next = stamps.After(s);
    clock.Time(*stamp, next);
    alone.Time(*stamp, next);
    if (const std::optional<long double> ahead = clock.DaysAheadOf(alone)) {
      LogClock after = *span.end;
      if (!span.lastDated || *span.lastDated <= s) after.MoveDays(*ahead);
      return after;
    }
  }
  return clock;
}

// Where each piece of depth lines starts: the state the merge of all lines
// before it reaches, without records. When the GGA times never fall back,
// as a log runs, it is found on several threads: the clock at each cut
// follows from what each piece does to it; a depth at time t then moves the
// search start to the last fix at or before t, or leaves it where it is, so
// a piece moves it to the last fix at or before its latest time. Otherwise
// the lines are followed one by one.
std::vector<MergeState> PieceStarts(const MergeContext& context, bool byDate, long double firstDay,
                                    std::size_t pieces) {
  const LogText& sensor = context.sensor;
  const std::vector<GgaFix>& fixes = context.fixes;
  const auto lines = [&](std::size_t p) {
    return std::pair{p * kPieceLines, std::min(sensor.size(), (p + 1) * kPieceLines)};
  };
  std::vector<MergeState> starts;
  starts.reserve(pieces);
  MergeState state{0, 0, LogClock(byDate, firstDay)};
  if (!std::is_sorted(fixes.begin(), fixes.end(),
                      [](const GgaFix& a, const GgaFix& b) { return a.time < b.time; })) {
    for (std::size_t p = 0; p < pieces; ++p) {
      starts.push_back(state);
      MergeLines(context, lines(p).first, lines(p).second, state, nullptr);
    }
    return starts;
  }
  std::vector<ClockSpan> spans(pieces);
  ForEachPiece(pieces, Threads(), [&](std::size_t p) {
    LogClock clock(byDate);
    ClockSpan& span = spans[p];
    LogStamps stamps(sensor);
    for (std::size_t s = lines(p).first; s < lines(p).second; ++s) {
      const std::optional<LogStamp> stamp = stamps.At(s);
      if (!stamp) continue;
      if (byDate && stamp->day) span.lastDated = s;
      clock.Time(*stamp, stamps.After(s));
    }
    span.end = clock;
  });
  std::vector<LogClock> clocks;
  clocks.reserve(pieces);
  for (std::size_t p = 0; p < pieces; ++p) {
    clocks.push_back(state.clock);
    state.clock = AfterSpan(sensor, lines(p).first, lines(p).second, state.clock, spans[p], byDate);
  }
  // The latest time of each piece's depth lines.
  std::vector<long double> latest(pieces);
  ForEachPiece(pieces, Threads(), [&](std::size_t p) {
    LogClock clock = clocks[p];
    LogStamps stamps(sensor);
    long double t = clock.LastTime().value_or(0);
    long double most = t;
    for (std::size_t s = lines(p).first; s < lines(p).second; ++s) {
      if (const std::optional<LogStamp> stamp = stamps.At(s)) t = clock.Time(*stamp, stamps.After(s));
      most = s == lines(p).first ? t : std::max(most, t);
    }
    latest[p] = most;
  });
  std::size_t start = 0;
  for (std::size_t p = 0; p < pieces; ++p) {
    starts.push_back(MergeState{start, clocks[p].LastTime().value_or(0), clocks[p]});
    const auto later = std::upper_bound(fixes.begin(), fixes.end(), latest[p],
                                        [](long double t, const GgaFix& fix) { return t < fix.time; });
    const auto last = static_cast<std::size_t>(later - fixes.begin());
    if (last > start) start = last - 1;
  }
  return starts;
}

}  // namespace

namespace {

constexpr long double kDayMs = 86400000.0L;

// The depths that found no GGA pair within the limit where they stand, but
// would at the same time of day a day earlier or later, at a pair that no run
// of depths found: depths put a day off the GGA lines logged with them, which
// is as far as one misreading of the day rule moves a log. A time that depths
// of that other day found already (a GNSS outage on one day of a log of
// several) does not count.
long OffByDays(const std::vector<GgaFix>& fixes, long double limit, const std::vector<DepthPlaces>& places) {
  if (std::all_of(places.begin(), places.end(), [](const DepthPlaces& piece) { return piece.unplaced.empty(); })) {
    return 0;
  }
  TimeRuns pairs, depths;
  for (std::size_t g = 0; g + 1 < fixes.size(); ++g) {
    const long double gap = fixes[g + 1].time - fixes[g].time;
    if (gap > 0 && gap <= limit) pairs.Add(fixes[g].time, fixes[g + 1].time);
  }
  for (const DepthPlaces& piece : places) {
    for (const auto& [first, last] : piece.runs) depths.Add(first, last);
  }
  pairs.Close();
  depths.Close();
  long off = 0;
  for (const DepthPlaces& piece : places) {
    for (const long double t : piece.unplaced) {
      for (const long double moved : {t - kDayMs, t + kDayMs}) {
        if (pairs.Holds(moved) && !depths.Holds(moved)) {
          ++off;
          break;
        }
      }
    }
  }
  return off;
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
  merged.written = writeAt ? writeAt(0, out) : write(out);
  if (!depthTemplate || !merged.written) return merged;

  // Dates are compared only when both logs carry them; else the times of day.
  const bool byDate = LogIsDated(gga) && LogIsDated(sensor);
  const MergeContext context{gga,
                             sensor,
                             settings,
                             numbers,
                             depthTemplate,
                             ReadGgaLog(gga, LogClock(byDate)),
                             settings.useSvp ? SvpVelocities(svpTable) : std::unordered_map<int, float>{}};
  // Each piece starts where the merge of all lines before it stands; finding
  // that is quick (no record is made), so the pieces can then be made on
  // several threads at once, each from its own start.
  const std::size_t pieces = (sensor.size() + kPieceLines - 1) / kPieceLines;
  const std::vector<MergeState> starts =
      PieceStarts(context, byDate, byDate ? 0 : FirstDayNear(sensor, gga), pieces);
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
  // Where only times of day compare, where each piece's depths found pairs.
  std::vector<DepthPlaces> places(byDate ? 0 : pieces);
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
          MergeState from = starts[p];
          records[p] = MergeLines(context, p * kPieceLines, std::min(sensor.size(), (p + 1) * kPieceLines), from,
                                  &text, byDate ? nullptr : &places[p]);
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
  if (!byDate && merged.written) {
    for (const DepthPlaces& piece : places) merged.placed += piece.placed;
    merged.offByDays = OffByDays(context.fixes, numbers.limit, places);
    merged.oneTimeScale = merged.offByDays == 0 || merged.offByDays < merged.placed;
  }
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
