#include "tests/geodarix/merge/MergeJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string_view>
#include <unordered_map>

namespace survey {

namespace {

// Metres east and north from one raw position to another near the vessel's
// circle.
struct Displacement {
  double east = 0, north = 0;
};
Displacement MetresFrom(long double lat0, long double lon0, long double lat1, long double lon1) {
  const auto minutes = [](long double raw) {
    const long double degrees = std::floor(raw / 100);
    return degrees * 60 + (raw - degrees * 100);
  };
  return {static_cast<double>(minutes(lon1) - minutes(lon0)) * 1852 * std::cos(54.5 * std::numbers::pi / 180),
          static_cast<double>(minutes(lat1) - minutes(lat0)) * 1852};
}

// Metres between two raw positions near the vessel's circle.
double Metres(long double lat0, long double lon0, long double lat1, long double lon1) {
  const Displacement d = MetresFrom(lat0, lon0, lat1, lon1);
  return std::hypot(d.east, d.north);
}

// Metres from a raw position to the nearest point between two others.
double MetresToSpan(long double lat, long double lon, long double lat0, long double lon0, long double lat1,
                    long double lon1) {
  const Displacement p = MetresFrom(lat0, lon0, lat, lon), span = MetresFrom(lat0, lon0, lat1, lon1);
  const double length = span.east * span.east + span.north * span.north;
  const double k = length > 0 ? std::clamp((p.east * span.east + p.north * span.north) / length, 0.0, 1.0) : 0.0;
  return std::hypot(p.east - k * span.east, p.north - k * span.north);
}

long double RawField(std::string_view sentence, int field) {
  std::size_t pos = 0;
  for (int i = 0; i < field; ++i) pos = sentence.find(',', pos) + 1;
  return std::strtold(std::string(sentence.substr(pos, sentence.find(',', pos) - pos)).c_str(), nullptr);
}

std::string_view Between(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from);
  if (start == text.npos) return {};
  const std::size_t end = text.find(to, start + from.size());
  return end == text.npos ? std::string_view{} : text.substr(start + from.size(), end - start - from.size());
}

struct MergedRecord {
  std::string_view sensor, gga;
  long double lat = 0, lon = 0;  // raw
};

// "48 7.03800000 11 31.00000000 ..." as raw numbers.
bool ReadRecord(std::string_view line, MergedRecord& record) {
  char* end = nullptr;
  const std::string head(line.substr(0, std::min<std::size_t>(line.size(), 80)));
  const char* p = head.c_str();
  const long double latDeg = std::strtold(p, &end);
  const long double latMin = std::strtold(end, &end);
  const long double lonDeg = std::strtold(end, &end);
  const long double lonMin = std::strtold(end, &end);
  record.lat = std::fabs(latDeg) * 100 + latMin;
  record.lon = std::fabs(lonDeg) * 100 + lonMin;
  record.sensor = Between(line, "Raw_SBES_Begin->,", ",<-Raw_SBES_End");
  record.gga = Between(line, "Raw_GPS_Begin->,", ",<-Raw_GPS_End");
  return !record.sensor.empty() && !record.gga.empty();
}

std::vector<MergedRecord> Records(const std::string& text) {
  std::vector<MergedRecord> records;
  std::size_t pos = 0;
  for (int line = 0; pos < text.size(); ++line) {
    std::size_t end = text.find("\r\n", pos);
    if (end == text.npos) end = text.size();
    MergedRecord record;
    if (line >= 6 && ReadRecord(std::string_view(text).substr(pos, end - pos), record)) records.push_back(record);
    pos = end + 2;
  }
  return records;
}

// Two lines whose reference stamps lie within 2 ms of each other (a busy PC
// reads both ports together): stamps of whole milliseconds, on clocks a
// fraction of a millisecond apart, may put them either way round.
bool ReadTogether(const LineTruth& a, const LineTruth& b) { return std::llabs(a.ideal - b.ideal) <= 2; }

// The vessel's top speed: 3.2 m/s on its circle and 1.05 m/s of its weave.
constexpr double kTopSpeedMetresPerMs = 4.25e-3;

}  // namespace

std::vector<std::optional<PlainRecord>> PlainPairing(const std::vector<long long>& ggaTimes,
                                                     const std::vector<long double>& lat,
                                                     const std::vector<long double>& lon,
                                                     const std::vector<long long>& depthTimes, double limit) {
  std::vector<std::optional<PlainRecord>> records(depthTimes.size());
  for (std::size_t s = 0; s < depthTimes.size(); ++s) {
    const long long t = depthTimes[s];
    // The first GGA line stamped after the depth is the later one.
    const std::size_t later = static_cast<std::size_t>(
        std::upper_bound(ggaTimes.begin(), ggaTimes.end(), t) - ggaTimes.begin());
    if (later == 0 || later == ggaTimes.size()) continue;
    const std::size_t earlier = later - 1;
    const long long t0 = ggaTimes[earlier], t1 = ggaTimes[later];
    if (static_cast<double>(t1 - t0) > limit) continue;
    const long double f = static_cast<long double>(t - t0) / static_cast<long double>(t1 - t0);
    records[s] = PlainRecord{earlier, lat[earlier] + f * (lat[later] - lat[earlier]),
                             lon[earlier] + f * (lon[later] - lon[earlier])};
  }
  return records;
}

double MergeVerdict::MedianWrongMetres() const {
  if (wrongMetres.empty()) return 0;
  std::vector<double> sorted = wrongMetres;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  return sorted[sorted.size() / 2];
}

double MergeVerdict::MaxWrongMetres() const {
  return wrongMetres.empty() ? 0 : *std::max_element(wrongMetres.begin(), wrongMetres.end());
}

std::string MergeVerdict::Summary() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "right %ld, refused %ld, allowed losses %ld, wrong %ld (misplaced %ld, extra %ld, lost %ld; "
                "median %.2f m, max %.2f m)",
                right, refused, lostAllowed, Wrong(), misplaced, extra, lost, MedianWrongMetres(), MaxWrongMetres());
  return std::string(text) + (firstWrong.empty() ? "" : "; first: " + firstWrong);
}

MergeVerdict& MergeVerdict::operator+=(const MergeVerdict& other) {
  right += other.right;
  refused += other.refused;
  lostAllowed += other.lostAllowed;
  misplaced += other.misplaced;
  extra += other.extra;
  lost += other.lost;
  wrongMetres.insert(wrongMetres.end(), other.wrongMetres.begin(), other.wrongMetres.end());
  if (firstWrong.empty()) firstWrong = other.firstWrong;
  return *this;
}

MergedSoundings MergeSurvey(const SurveyLogs& logs) {
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = logs.interval;
  return MergeSoundingLogs(LogText(logs.gga), LogText(logs.sensor), {}, settings);
}

MergeVerdict JudgeMerge(const SurveyLogs& logs, const MergedSoundings& merged, Reference reference,
                        double toleranceMetres) {
  const bool ideal = reference == Reference::kReferenceClock;
  std::vector<long long> ggaTimes, depthTimes;
  std::vector<long double> lat, lon;
  for (std::size_t i = 0; i < logs.gga.size(); ++i) {
    ggaTimes.push_back(ideal ? logs.ggaTruth[i].ideal : logs.ggaTruth[i].stamp);
    const std::string_view sentence = std::string_view(logs.gga[i]).substr(logs.gga[i].find('$'));
    lat.push_back(RawField(sentence, 2));
    lon.push_back(RawField(sentence, 4));
  }
  for (const LineTruth& line : logs.sensorTruth) depthTimes.push_back(ideal ? line.ideal : line.stamp);
  const std::vector<std::optional<PlainRecord>> expected =
      PlainPairing(ggaTimes, lat, lon, depthTimes, 3 * std::stod(logs.interval));

  MergeVerdict verdict;
  if (!merged.oneTimeScale || (merged.records == 0 && merged.datesApart != 0)) {
    verdict.refused = std::count_if(expected.begin(), expected.end(), [](const auto& r) { return r.has_value(); });
    return verdict;
  }

  // The merge's records by depth line, found in the sensor log's order.
  std::vector<std::optional<MergedRecord>> made(logs.sensor.size());
  std::unordered_map<std::string_view, std::size_t> ggaIndex;
  for (std::size_t i = 0; i < logs.gga.size(); ++i) ggaIndex.emplace(logs.gga[i], i);
  std::size_t next = 0;
  for (const MergedRecord& record : Records(merged.text)) {
    std::size_t s = next;
    while (s < logs.sensor.size() && logs.sensor[s] != record.sensor) ++s;
    if (s == logs.sensor.size()) {
      ++verdict.extra;
      if (verdict.firstWrong.empty()) verdict.firstWrong = std::string(record.sensor) + ": a record out of order";
      continue;
    }
    made[s] = record;
    next = s + 1;
  }

  const auto inStepWindow = [&](double read) {
    return std::any_of(logs.steps.begin(), logs.steps.end(), [&](const ClockStep& step) {
      const double reach = logs.ggaPeriod + (step.by < 0 ? std::min(-step.by, kMinute) : 0);
      return std::abs(read - step.at) <= reach;
    });
  };
  // On one PC's clock, a depth between the last fix read before a step and
  // the first read after it may lie on either side of the step, and the
  // merge pairs it with neither fix. Those two fixes lie further apart than
  // the GGA period where the latency spaces them, so the reach above falls
  // short of them.
  const auto acrossStep = [&](std::size_t j) {
    return !logs.twoPcs && std::any_of(logs.steps.begin(), logs.steps.end(), [&](const ClockStep& step) {
      return logs.ggaTruth[j].read < step.at && step.at <= logs.ggaTruth[j + 1].read;
    });
  };
  // Fixes read late right beside a step, more than 50 ms beyond the quickest
  // fix and far enough to reach the other level's floor: their offsets lie
  // above both levels, so no reading of the logs tells which side of the
  // step they lie on.
  std::vector<bool> unsureFix(logs.gga.size(), false);
  if (!logs.ggaTruth.empty()) {
    double quickest = logs.ggaTruth[0].read - logs.ggaTruth[0].event;
    for (const LineTruth& line : logs.ggaTruth) quickest = std::min(quickest, line.read - line.event);
    for (const ClockStep& step : logs.steps) {
      // `reach`: how far above its own floor a fix lies on the other level's.
      const auto late = [&](std::size_t j, double reach) {
        return logs.ggaTruth[j].read - logs.ggaTruth[j].event > quickest + std::max(50.0, reach);
      };
      const auto first = std::lower_bound(logs.ggaTruth.begin(), logs.ggaTruth.end(), step.at,
                                          [](const LineTruth& line, double at) { return line.read < at; });
      const auto from = static_cast<std::size_t>(first - logs.ggaTruth.begin());
      for (std::size_t j = from; j < logs.gga.size() && late(j, -step.by); ++j) unsureFix[j] = true;
      for (std::size_t j = from; j-- > 0 && late(j, step.by);) unsureFix[j] = true;
    }
  }
  // Two fixes as far apart as the longest gap a depth is paired across, to
  // the millisecond: the reference's stamps and the logs' round apart, so a
  // depth between them may be paired or not.
  const double limit = 3 * std::stod(logs.interval);
  const auto atLimit = [&](std::size_t j) {
    return j + 1 < ggaTimes.size() && std::fabs(static_cast<double>(ggaTimes[j + 1] - ggaTimes[j]) - limit) <= 2;
  };
  // Depth s read with fix j or the one after, to the millisecond: it may lie
  // on the other side of them, where no fix lies within the limit.
  const auto readWithFix = [&](std::size_t s, std::size_t j) {
    return ReadTogether(logs.ggaTruth[j], logs.sensorTruth[s]) ||
           (j + 1 < logs.ggaTruth.size() && ReadTogether(logs.ggaTruth[j + 1], logs.sensorTruth[s]));
  };
  const auto wrong = [&](std::size_t s, const char* why, double metres) {
    if (!std::isnan(metres)) verdict.wrongMetres.push_back(metres);
    if (verdict.firstWrong.empty()) {
      char text[64];
      std::snprintf(text, sizeof text, ": %s", why);
      verdict.firstWrong = logs.sensor[s] + text + (std::isnan(metres) ? "" : " " + std::to_string(metres) + " m");
    }
  };
  for (std::size_t s = 0; s < logs.sensor.size(); ++s) {
    const std::optional<PlainRecord>& want = expected[s];
    const std::optional<MergedRecord>& got = made[s];
    if (want && got) {
      const auto found = ggaIndex.find(got->gga);
      const bool sameFix = found != ggaIndex.end() && found->second == want->gga;
      // Stamps are whole milliseconds: a depth read with fixes (a busy PC
      // reads both ports together) lies on either side of them once a level
      // is moved by a fraction of a millisecond.
      // Fixes read at once with it: any of them may be the one before, and
      // the position between two of them follows their stamps' milliseconds.
      const auto readWith = [&](std::size_t j) { return ReadTogether(logs.ggaTruth[j], logs.sensorTruth[s]); };
      bool tie = found != ggaIndex.end() && (found->second != want->gga || readWithFix(s, want->gga));
      for (std::size_t j = std::min(found->second, want->gga) + 1; tie && j <= std::max(found->second, want->gga); ++j) {
        tie = readWith(j);
      }
      double metres = Metres(want->lat, want->lon, got->lat, got->lon);
      // Stamps are whole milliseconds: the logs' and the reference clock's,
      // a fraction of a millisecond apart, round the times from the fix
      // before to the depth and to the fix after each a millisecond either
      // way. Between fixes read a few milliseconds apart (a busy PC's burst)
      // that moves the position a good part of the way between them, and no
      // pairing on the logs' stamps can tell it finer.
      if (ideal && sameFix) {
        const std::size_t g = want->gga;
        const double a = static_cast<double>(depthTimes[s] - ggaTimes[g]);
        const double span = static_cast<double>(ggaTimes[g + 1] - ggaTimes[g]);
        const double lo = std::clamp((a - 1) / (span + 1), 0.0, 1.0);
        const double hi = span > 1 ? std::clamp((a + 1) / (span - 1), 0.0, 1.0) : 1.0;
        const auto at = [&](double f, const std::vector<long double>& v) { return v[g] + f * (v[g + 1] - v[g]); };
        metres =
            std::min(metres, MetresToSpan(got->lat, got->lon, at(lo, lat), at(lo, lon), at(hi, lat), at(hi, lon)));
      }
      // Beside a fix both pairings give one position: read within the time
      // the vessel takes to cover the tolerance at its top speed, a depth may
      // name the fix before the other one, its position within tolerance.
      const auto beside = [&](std::size_t fix) {
        return std::fabs(static_cast<double>(logs.sensorTruth[s].ideal - logs.ggaTruth[fix].ideal)) <=
               toleranceMetres / kTopSpeedMetresPerMs;
      };
      const bool besideFix = found != ggaIndex.end() && metres <= toleranceMetres &&
                             ((found->second + 1 == want->gga && beside(want->gga)) ||
                              (found->second == want->gga + 1 && beside(found->second)));
      // A tie is the plain pairing either way: the position follows the fix taken.
      if (tie || besideFix || ((sameFix || logs.ggaTruth[want->gga].garbled) && metres <= toleranceMetres)) {
        ++verdict.right;
      } else {
        ++verdict.misplaced;
        wrong(s, sameFix ? "placed off" : "paired with another GGA line", metres);
      }
    } else if (want) {
      const LineTruth& own = logs.sensorTruth[s];
      const bool fixGarbled = logs.ggaTruth[want->gga].garbled || logs.ggaTruth[want->gga + 1].garbled;
      const bool fixUnsure = unsureFix[want->gga] || unsureFix[want->gga + 1];
      if (own.garbled || fixGarbled || fixUnsure || readWithFix(s, want->gga) || atLimit(want->gga) ||
          inStepWindow(own.read) || acrossStep(want->gga)) {
        ++verdict.lostAllowed;
      } else {
        ++verdict.lost;
        wrong(s, "lost", std::numeric_limits<double>::quiet_NaN());
      }
    } else if (got && ggaIndex.count(got->gga) != 0 &&
               (atLimit(ggaIndex.at(got->gga)) || readWithFix(s, ggaIndex.at(got->gga)))) {
      ++verdict.lostAllowed;
    } else if (got) {
      long double trueLat = 0, trueLon = 0;
      VesselAt(logs.sensorTruth[s].event, trueLat, trueLon);
      ++verdict.extra;
      wrong(s, "a record the reference does not give", Metres(trueLat, trueLon, got->lat, got->lon));
    }
  }
  return verdict;
}

}  // namespace survey
