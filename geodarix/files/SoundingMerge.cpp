#include "geodarix/files/SoundingMerge.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "geodarix/files/LogTime.h"
#include "geodarix/files/SvpTable.h"
#include "platform/NmeaFields.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

std::string Fixed(double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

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
  const std::vector<std::string> fields = SplitFields(sentence, ',');
  if (fields.size() < 6) return std::nullopt;
  GgaFix read;
  read.usable = true;
  read.latitude = NMEAToDegrees(fields[2], fields[3]);
  read.longitude = NMEAToDegrees(fields[4], fields[5]);
  read.fix = fix;
  return read;
}

std::vector<GgaFix> ReadGgaLog(const std::vector<std::string>& lines, LogClock clock) {
  std::vector<GgaFix> fixes;
  fixes.reserve(lines.size());
  long double lastTime = 0;
  for (const std::string& line : lines) {
    // A line without a readable time has no readable sentence either.
    const std::optional<LogStamp> stamp = ReadLogStamp(line);
    GgaFix fix;
    if (stamp) {
      lastTime = clock.Time(*stamp);
      if (std::optional<GgaFix> read = ReadGgaSentence(AfterLogStamp(line))) fix = *read;
    }
    fix.time = lastTime;
    fixes.push_back(fix);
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

}  // namespace

std::string NmeaToDegMin(long double value, int decimals) {
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  long double degrees = std::trunc(magnitude / 100);
  std::string minutes = FloatToStrF(magnitude - 100 * degrees, ffFixed, 18, decimals);
  // Minutes that round up to a whole 60 carry into the degrees.
  if (StrToFloat(minutes) >= 60) {
    degrees += 1;
    minutes = FloatToStrF(0.0L, ffFixed, 18, decimals);
  }
  return (negative ? "-" : "") + FloatToStrF(degrees, ffFixed, 18, 0) + " " + minutes;
}

long double DegreesToNmea(long double degrees) {
  const long double magnitude = std::fabs(degrees);
  const long double whole = std::floor(magnitude);
  const long double value = whole * 100 + (magnitude - whole) * 60;
  return std::signbit(degrees) ? -value : value;
}

MergeOutcome MergeSoundingLogs(const std::vector<std::string>& gga, const std::vector<std::string>& sensor,
                               const std::vector<std::string>& svpTable, const MergeSettings& settings,
                               const std::function<bool(std::string_view)>& write,
                               const std::function<void(int)>& progress) {
  const long double limit = 3.0L * StrToInt(settings.interval);
  const float tide = SingleSetting(settings.tide);
  const float draft = SingleSetting(settings.draft);
  const float soundVelocity = SingleSetting(settings.soundVelocity);

  MergeOutcome merged;
  std::string out;
  constexpr std::size_t kPiece = 1 << 20;
  out.reserve(kPiece + 4096);
  auto hand = [&] {
    merged.written = merged.written && write(out);
    out.clear();
    return merged.written;
  };
  const char* depthTemplate = DepthTemplate(settings.sensorKind);
  merged.knownTelegram = depthTemplate != nullptr;
  AppendLine(out, "Tavmor Echovane Automated Processing");
  AppendLine(out, "Processed on: " + settings.processedOn);
  AppendLine(out, "Tide Height: " + settings.tide);
  AppendLine(out, "Transducer Draft: " + settings.draft);
  AppendLine(out, settings.useSvp ? std::string("Sound Velocity: SV Profile Used")
                                  : "Sound Velocity: " + settings.soundVelocity);
  AppendLine(out, "Time: UTC");
  if (!depthTemplate) {
    hand();
    return merged;
  }

  // Dates are compared only when both logs carry them; else the times of day.
  const bool byDate = LogIsDated(gga) && LogIsDated(sensor);
  const std::vector<GgaFix> fixes = ReadGgaLog(gga, LogClock(byDate));
  LogClock sensorClock(byDate, byDate ? 0 : FirstDayNear(sensor, gga));
  const std::unordered_map<int, float> velocities =
      settings.useSvp ? SvpVelocities(svpTable) : std::unordered_map<int, float>{};
  const std::size_t step = sensor.size() / 100 + 1;
  std::size_t start = 0;
  long double sensorTime = 0;
  for (std::size_t s = 0; s < sensor.size(); ++s) {
    if (progress && s % step == 0) progress(static_cast<int>(s));
    const std::string& line = sensor[s];
    if (const std::optional<LogStamp> stamp = ReadLogStamp(line)) sensorTime = sensorClock.Time(*stamp);
    const long double t = sensorTime;

    std::optional<std::size_t> earlier, later;
    for (std::size_t g = start; g < fixes.size(); ++g) {
      if (fixes[g].time > t) {
        later = g;
        break;
      }
      earlier = g;
    }
    if (!earlier) continue;
    // Later depths search from here, whether or not this one gets a record.
    start = *earlier;
    if (!later) continue;
    const GgaFix& before = fixes[*earlier];
    const GgaFix& after = fixes[*later];
    if (after.time - before.time > limit || !before.usable || !after.usable) continue;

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

    out += NmeaToDegMin(DegreesToNmea(latitude), settings.degDecimals);
    out += ' ';
    out += NmeaToDegMin(DegreesToNmea(longitude), settings.degDecimals);
    out += ' ';
    out += Fixed(elevation, settings.distDecimals);
    out += ' ';
    out += Fixed(depth, settings.distDecimals);
    out += ' ';
    out += Fixed(static_cast<double>(velocity), settings.distDecimals);
    out += " Fix ";
    out += IntToStr(before.fix);
    out += ",Raw_SBES_Begin->,";
    out += line;
    out += ",<-Raw_SBES_End,Raw_GPS_Begin->,";
    out += gga[*earlier];
    out += ",<-Raw_GPS_End\r\n";
    ++merged.records;
    if (out.size() >= kPiece && !hand()) return merged;
  }
  hand();
  return merged;
}

MergedSoundings MergeSoundingLogs(const std::vector<std::string>& gga, const std::vector<std::string>& sensor,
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
