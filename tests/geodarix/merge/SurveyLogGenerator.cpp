#include "tests/geodarix/merge/SurveyLogGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>

namespace survey {

namespace {

constexpr double kPi = std::numbers::pi;

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// "2024-05-06" moved by `days`.
std::string DateText(long long days) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{2024} / May / 6} + std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string StampText(long long stamp, bool dated, bool colon, const char* port, bool unreadable) {
  const long long day = FloorDiv(stamp, static_cast<long long>(kDay));
  const long long ms = stamp - day * static_cast<long long>(kDay);
  char time[32];
  std::snprintf(time, sizeof time, colon ? "%02lld:%02lld:%02lld.%03lld" : "%02lld%02lld%02lld%03lld",
                ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  // A first field over ten characters hides the time from the reader.
  const std::string first = unreadable ? DateText(day) + "T1" : dated ? DateText(day) : std::string(port);
  return first + " " + time;
}

std::string Checksummed(const std::string& body) {
  unsigned sum = 0;
  for (std::size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return body + tail;
}

std::string GgaSentence(double event, std::mt19937_64& random) {
  long double lat = 0, lon = 0;
  VesselAt(event, lat, lon);
  const long long inDay = static_cast<long long>(std::fmod(std::fmod(event, kDay) + kDay, kDay));
  const long long cs = inDay / 10;
  char body[160];
  std::snprintf(body, sizeof body, "$GPGGA,%02lld%02lld%02lld.%02lld,%.6Lf,N,%012.6Lf,E,4,%02d,0.9,12.5,M,46.9,M,,",
                cs / 360000, cs / 6000 % 60, cs / 100 % 60, cs % 100, lat, lon,
                static_cast<int>(random() % 6 + 7));
  return Checksummed(body);
}

// The events of a log: every `period` in each session, from `phase` after a
// whole multiple of the period.
std::vector<double> Events(const std::vector<Span>& sessions, double period, double phase) {
  std::vector<double> events;
  for (const Span& span : sessions) {
    const double first = std::ceil((span.from - phase) / period);
    for (double k = first;; ++k) {
      const double t = phase + k * period;
      if (t >= span.to) break;
      events.push_back(t);
    }
  }
  return events;
}

// Read times: events plus latency, held up by busy stretches, in order.
std::vector<double> ReadTimes(const std::vector<double>& events, const Latency& latency,
                              const std::vector<Busy>& busy, const std::map<std::size_t, double>& given,
                              std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double send = latency.sendMin + (latency.sendMax - latency.sendMin) * unit(random);
  std::exponential_distribution<double> scheduling(latency.schedulingMean > 0 ? 1 / latency.schedulingMean : 1);
  std::vector<double> reads(events.size());
  std::size_t b = 0;
  double last = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < events.size(); ++i) {
    double late = 0;
    if (const auto found = given.find(i); found != given.end()) {
      late = found->second;
    } else {
      double spread = latency.sendJitter * unit(random) + latency.usbTimer * unit(random) +
                      latency.polling * unit(random) + (latency.schedulingMean > 0 ? scheduling(random) : 0);
      if (unit(random) < latency.tailChance) spread += latency.tailMax * unit(random);
      late = send + latency.wire + std::min(spread, latency.tailMax);
    }
    double read = events[i] + late;
    while (b < busy.size() && busy[b].from + busy[b].length <= read) ++b;
    if (b < busy.size() && busy[b].from <= read) read = busy[b].from + busy[b].length + 2 * unit(random);
    read = std::max(read, last);
    reads[i] = last = read;
  }
  return reads;
}

std::vector<Busy> Sorted(std::vector<Busy> busy) {
  std::sort(busy.begin(), busy.end(), [](const Busy& a, const Busy& b) { return a.from < b.from; });
  return busy;
}

}  // namespace

Clock::Clock(double level, double driftPpm) : driftPpm_(driftPpm) {
  knots_.push_back({-std::numeric_limits<double>::infinity(), level, 0, 0, false});
}

double Clock::Level(double t) const {
  auto it = std::upper_bound(knots_.begin(), knots_.end(), t, [](double x, const Knot& k) { return x < k.at; });
  const Knot& k = *std::prev(it);
  return k.rate == 0 ? k.level : k.level + k.rate * (t - k.at);
}

double Clock::Offset(double t) const { return Level(t) + driftPpm_ * 1e-6 * t; }

void Clock::Add(Knot knot) {
  // Knots come in time order; a later one replaces what follows it.
  while (knots_.size() > 1 && knots_.back().at >= knot.at) knots_.pop_back();
  knots_.push_back(knot);
}

Clock& Clock::Step(double at, double by) {
  Add({at, Level(at) + by, 0, by, true});
  return *this;
}

Clock& Clock::SetLevel(double at, double to) { return Step(at, to - Level(at)); }

Clock& Clock::Slew(double at, double by, double duration) {
  const double level = Level(at);
  Add({at, level, by / duration, 0, false});
  Add({at + duration, level + by, 0, 0, false});
  return *this;
}

std::vector<ClockStep> Clock::Steps() const {
  std::vector<ClockStep> steps;
  for (const Knot& k : knots_) {
    if (k.step && k.by != 0) steps.push_back({k.at, k.by});
  }
  return steps;
}

void VesselAt(double t, long double& lat, long double& lon) {
  // A circle of 4 km at 3.2 m/s with a weave of 50 m every 5 min.
  const double s = t / 1000, theta = s * 3.2 / 4000, weave = 2 * kPi * s / 300;
  const double x = 4000 * std::sin(theta) + 50 * std::sin(weave), y = 4000 * std::cos(theta) + 50 * std::cos(weave);
  const long double latDeg = 54.5L + y / 111320.0L;
  const long double lonDeg = 8.5L + x / (111320.0L * std::cos(54.5 * kPi / 180));
  const auto raw = [](long double deg) {
    const long double whole = std::floor(deg);
    return whole * 100 + (deg - whole) * 60;
  };
  lat = raw(latDeg);
  lon = raw(lonDeg);
}

double VesselSpeed(double t) {
  const double s = t / 1000, theta = s * 3.2 / 4000, w = 2 * kPi / 300, weave = w * s;
  const double vx = 3.2 * std::cos(theta) + 50 * w * std::cos(weave), vy = -3.2 * std::sin(theta) - 50 * w * std::sin(weave);
  return std::hypot(vx, vy);
}

std::size_t SurveyLogs::Bytes() const {
  std::size_t bytes = 0;
  for (const auto* log : {&gga, &sensor}) {
    for (const std::string& line : *log) bytes += line.size() + 2;
  }
  return bytes;
}

SurveyLogs WriteSurveyLogs(const SurveyPlan& plan) {
  std::mt19937_64 random(plan.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  SurveyLogs logs;
  logs.ggaPeriod = plan.ggaPeriod;
  logs.interval = std::to_string(static_cast<long>(std::lround(plan.ggaPeriod)));

  const std::vector<double> fixes = Events(plan.ggaSessions, plan.ggaPeriod, 0);
  const std::vector<double> pings = Events(plan.depthSessions, plan.depthPeriod, plan.depthPeriod * unit(random));
  const std::vector<Busy> ggaBusy = Sorted(plan.ggaBusy);
  const std::vector<Busy> depthBusy = Sorted(plan.twoPcs ? plan.depthBusy : plan.ggaBusy);
  const std::vector<double> ggaReads = ReadTimes(fixes, plan.ggaLatency, ggaBusy, plan.ggaLatencyAt, random);
  const std::vector<double> depthReads = ReadTimes(pings, plan.depthLatency, depthBusy, {}, random);

  const Clock& depthClock = plan.twoPcs ? plan.depthClock : plan.ggaClock;
  // The reference clock of a PC: the level in force at the end of its logs,
  // with the drift it has, never stepping.
  const double end = std::max(ggaReads.empty() ? 0 : ggaReads.back(), depthReads.empty() ? 0 : depthReads.back());
  const double ggaEnd = plan.twoPcs ? (ggaReads.empty() ? 0 : ggaReads.back()) : end;
  const double depthEnd = plan.twoPcs ? (depthReads.empty() ? 0 : depthReads.back()) : end;
  const auto truths = [](const std::vector<double>& events, const std::vector<double>& reads, const Clock& clock,
                         double endTime) {
    std::vector<LineTruth> lines(events.size());
    const double level = clock.Level(endTime), drift = clock.DriftPpm() * 1e-6;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const double r = reads[i];
      lines[i] = {events[i], r, static_cast<long long>(std::floor(r + clock.Offset(r))),
                  static_cast<long long>(std::floor(r + level + drift * r)), false};
    }
    return lines;
  };
  logs.ggaTruth = truths(fixes, ggaReads, plan.ggaClock, ggaEnd);
  logs.sensorTruth = truths(pings, depthReads, depthClock, depthEnd);

  std::vector<bool> ggaUnreadable(fixes.size()), depthUnreadable(pings.size());
  for (const Garble& g : plan.garbles) {
    auto& lines = g.sensorLog ? logs.sensorTruth : logs.ggaTruth;
    auto& unreadable = g.sensorLog ? depthUnreadable : ggaUnreadable;
    std::mt19937_64 scatter(plan.seed + g.first);  // apart from the logs' own draws
    for (std::size_t i = g.first; i < g.first + g.count && i < lines.size(); ++i) {
      lines[i].garbled = true;
      if (g.unreadable) {
        unreadable[i] = true;
      } else {
        const double hours = g.scattered ? static_cast<double>(scatter() % 23) - 11 : 0;
        lines[i].stamp +=
            static_cast<long long>(std::llround(g.shift + g.spread * static_cast<double>(i - g.first) + hours * kHour));
      }
    }
  }

  logs.gga.reserve(fixes.size());
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    logs.gga.push_back(StampText(logs.ggaTruth[i].stamp, plan.dated, plan.colonStamps, "COM1", ggaUnreadable[i]) +
                       " " + GgaSentence(fixes[i], random));
  }
  logs.sensor.reserve(pings.size());
  char body[64];
  for (std::size_t i = 0; i < pings.size(); ++i) {
    std::snprintf(body, sizeof body, " $SDDPT,%.2f,0.5*00", 2 + 38 * unit(random));
    logs.sensor.push_back(
        StampText(logs.sensorTruth[i].stamp, plan.dated, plan.colonStamps, "COM2", depthUnreadable[i]) + body);
  }

  logs.steps = plan.ggaClock.Steps();
  logs.twoPcs = plan.twoPcs;
  if (plan.twoPcs) {
    const std::vector<ClockStep> more = plan.depthClock.Steps();
    logs.steps.insert(logs.steps.end(), more.begin(), more.end());
  }
  return logs;
}

const char* SurveyKindName(SurveyKind kind) {
  static const char* const names[] = {"quiet",        "bursts",         "hourly sync", "10 min sync",
                                      "threshold",    "slew",           "steps +-",    "manual set",
                                      "DST",          "bad restart",    "two PCs",     "garbled single",
                                      "garbled runs", "days",           "week"};
  return names[static_cast<int>(kind)];
}

SurveyPlan RandomSurveyPlan(std::uint64_t seed, SurveyKind kind, bool clean) {
  std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(kind));
  std::uniform_real_distribution<double> unit(0, 1);
  const auto between = [&](double a, double b) { return a + (b - a) * unit(random); };
  const auto pick = [&](std::initializer_list<double> values) {
    return *(values.begin() + static_cast<std::ptrdiff_t>(random() % values.size()));
  };
  SurveyPlan plan;
  plan.seed = seed;
  plan.dated = unit(random) < 0.5;
  plan.colonStamps = unit(random) < 0.2;
  plan.ggaPeriod = pick({1000, 200, 100});
  plan.depthPeriod = pick({1000, 500, 250, 200, 100, 50});

  // Sessions: one stretch of minutes to hours, or days of work with lunch
  // and overnight stops.
  const bool days = kind == SurveyKind::kDays || kind == SurveyKind::kWeek;
  double start = std::floor(between(0, kDay));
  double finish = start + std::exp(between(std::log(5 * kMinute), std::log(2 * kHour)));
  if (kind == SurveyKind::kHourlySync || kind == SurveyKind::kStepsEitherWay) {
    finish = start + between(1, 3) * kHour;
  }
  if (days) {
    if (kind == SurveyKind::kWeek) plan.ggaPeriod = 1000;
    plan.depthPeriod = std::max(plan.depthPeriod, kind == SurveyKind::kWeek ? 500.0 : 250.0);
    const int count = kind == SurveyKind::kWeek ? 7 : static_cast<int>(between(2, 6));
    for (int d = 0; d < count; ++d) {
      const double from = d * kDay + between(7, 9) * kHour, lunch = d * kDay + between(11.5, 12.5) * kHour;
      const double back = lunch + between(20, 90) * kMinute, to = d * kDay + between(15, 18) * kHour;
      plan.ggaSessions.push_back({from, lunch});
      plan.ggaSessions.push_back({back, to});
      plan.depthSessions.push_back({from + between(0, kMinute), lunch - between(0, kMinute)});
      plan.depthSessions.push_back({back + between(0, kMinute), to - between(0, kMinute)});
    }
    start = plan.ggaSessions.front().from;
    finish = plan.ggaSessions.back().to;
  } else if (kind == SurveyKind::kDst || kind == SurveyKind::kBadRestart) {
    // A stop in the middle: lunch, or a restart.
    const double stop = between(start + 0.3 * (finish - start), start + 0.6 * (finish - start));
    const double back = stop + between(5, 60) * kMinute;
    finish += back - stop;
    plan.ggaSessions = {{start, stop}, {back, finish}};
    plan.depthSessions = {{start + between(0, 30 * kSecond), stop - between(0, 30 * kSecond)},
                          {back + between(0, 30 * kSecond), finish - between(0, 30 * kSecond)}};
  } else {
    plan.ggaSessions = {{start, finish}};
    plan.depthSessions = {{start + between(0, 30 * kSecond), finish - between(0, 30 * kSecond)}};
  }

  // Busy stretches: a few an hour, several a minute in a busy survey.
  const double busyEvery = kind == SurveyKind::kQuiet ? 0 : kind == SurveyKind::kBursts ? kMinute : 10 * kMinute;
  const auto bursts = [&] {
    std::vector<Busy> busy;
    if (busyEvery == 0) return busy;
    std::exponential_distribution<double> gap(1 / busyEvery);
    for (double t = start + gap(random); t < finish; t += gap(random)) busy.push_back({t, between(50, 1000)});
    return busy;
  };
  plan.ggaBusy = bursts();

  const bool twoPcs = kind == SurveyKind::kTwoPcs;
  plan.twoPcs = twoPcs;
  const double drift = twoPcs ? 0 : between(-100, 100);
  Clock clock(std::round(between(-3000, 3000)), drift);
  const auto onTime = [&](double t) { return -drift * 1e-6 * t + between(-3, 3); };  // what a sync sets
  switch (kind) {
    case SurveyKind::kHourlySync:
    case SurveyKind::kDays:
    case SurveyKind::kWeek:
      for (double t = std::ceil(start / kHour) * kHour; t < finish; t += kHour) clock.SetLevel(t, onTime(t));
      break;
    case SurveyKind::kTenMinuteSync:
      for (double t = std::ceil(start / (10 * kMinute)) * 10 * kMinute; t < finish; t += 10 * kMinute) {
        clock.SetLevel(t, onTime(t));
      }
      break;
    case SurveyKind::kThresholdSync: {
      const double threshold = between(30, 500);
      for (double t = start; t < finish; t += 64 * kSecond) {
        if (std::abs(clock.Offset(t)) > threshold) clock.SetLevel(t, onTime(t));
      }
      break;
    }
    case SurveyKind::kSlew:
      for (double t = std::ceil(start / (10 * kMinute)) * 10 * kMinute; t < finish; t += 10 * kMinute) {
        clock.Slew(t, onTime(t) - clock.Level(t), 5 * kMinute);
      }
      break;
    case SurveyKind::kStepsEitherWay: {
      const int count = static_cast<int>(between(5, 40));
      std::vector<double> at(count);
      for (double& t : at) t = between(start, finish);
      std::sort(at.begin(), at.end());
      for (double t : at) clock.Step(t, (unit(random) < 0.5 ? -1 : 1) * between(1500, 3000));
      break;
    }
    case SurveyKind::kManualSet: {
      const double at = between(start, finish);
      clock.Step(at, (unit(random) < 0.5 ? -1 : 1) * std::exp(between(std::log(2 * kSecond), std::log(10 * kMinute))));
      if (unit(random) < 0.7) clock.SetLevel(at + between(5, 60) * kMinute, onTime(at));
      break;
    }
    case SurveyKind::kDst: {
      const double at = unit(random) < 0.5 ? between(plan.ggaSessions[0].to, plan.ggaSessions[1].from)
                                           : between(start, finish);
      clock.Step(at, unit(random) < 0.5 ? kHour : -kHour);
      break;
    }
    case SurveyKind::kBadRestart: {
      const double at = (plan.ggaSessions[0].to + plan.ggaSessions[1].from) / 2;
      clock.Step(at, (unit(random) < 0.5 ? -1 : 1) * std::exp(between(std::log(kHour), std::log(3 * kDay))));
      clock.SetLevel(plan.ggaSessions[1].from + 10 * kMinute, onTime(at));
      break;
    }
    case SurveyKind::kTwoPcs: {
      // The GGA PC starts off and is set right once, maybe again later; the
      // depth PC keeps its own steady time.
      plan.depthClock = Clock(std::round(between(-2000, 2000)));
      plan.depthBusy = bursts();
      clock = Clock(std::round(between(-60000, 60000)));
      const double at = between(start, finish);
      clock.SetLevel(at, 0);
      if (unit(random) < 0.5) clock.Step(between(at, finish), between(-5000, 5000));
      break;
    }
    default:
      break;
  }
  plan.ggaClock = clock;

  const auto lineCount = [](const std::vector<Span>& sessions, double period) {
    double total = 0;
    for (const Span& s : sessions) total += (s.to - s.from) / period;
    return static_cast<std::size_t>(total);
  };
  const std::size_t ggaLines = lineCount(plan.ggaSessions, plan.ggaPeriod);
  const std::size_t depthLines = lineCount(plan.depthSessions, plan.depthPeriod);
  const auto garble = [&](std::size_t count) {
    const bool sensor = unit(random) < 0.5;
    const std::size_t lines = sensor ? depthLines : ggaLines;
    if (lines <= count + 2) return;
    Garble g;
    g.sensorLog = sensor;
    g.count = count;
    g.first = static_cast<std::size_t>(between(1, static_cast<double>(lines - count - 1)));
    g.unreadable = unit(random) < 0.3;
    g.shift = (unit(random) < 0.5 ? -1 : 1) * between(kHour, 13 * kHour);
    plan.garbles.push_back(g);
  };
  if (kind == SurveyKind::kGarbledSingle) {
    for (int i = static_cast<int>(between(1, 11)); i > 0; --i) garble(1);
  } else if (kind == SurveyKind::kGarbledRuns) {
    for (int i = static_cast<int>(between(1, 4)); i > 0; --i) garble(static_cast<std::size_t>(between(100, 400)));
  }

  if (clean) {
    plan.ggaClock = Clock(plan.ggaClock.Level(-kDay), drift);
    plan.depthClock = Clock(plan.depthClock.Level(-kDay));
    plan.garbles.clear();
  }
  return plan;
}

}  // namespace survey
