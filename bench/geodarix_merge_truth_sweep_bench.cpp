// The sounding merge on thousands of random surveys written the way a survey
// PC writes them (tests/geodarix/merge/SurveyLogGenerator.h), each judged
// against the generator's truth (MergeJudge.h): the counts of right records,
// refused ones, allowed losses and silently wrong ones, by kind of survey.
// Then the speed figures, each the median of `runs` runs in child processes
// beside its peer measured in the same run:
//   week:   a realistic week (one PC, 08:00 to 17:00, fixes at 5 Hz, depths
//           at 10 Hz, latency with its tail, busy-PC bursts, a 50 ppm clock
//           set right every hour), read, merged and written, beside an awk
//           time join of the same logs; and the merge's peak memory beside
//           the logs' bytes;
//   steps:  a 12 h day (fixes 1 Hz, depths 4 Hz) with 300 steps of 1.5 to 3 s
//           either way, beside the same day without steps. A run is stopped
//           after `limit` seconds and shown as over it.
//   geodarix_merge_truth_sweep_bench [--quick] [runs] [limit]
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_child_process.h"
#include "geodarix/merge/LogText.h"
#include "geodarix/merge/SoundingMerge.h"
#include "platform/TextFiles.h"
#include "tests/geodarix/merge/MergeJudge.h"
#include "tests/geodarix/merge/SurveyLogGenerator.h"

namespace {

using namespace survey;

// A run in a child of its own, stopped after `limit` seconds (seconds < 0 then;
// 0: never). Its peak memory is the child's high-water mark above what it
// holds at its start: a forked child's resident size counts the pages it
// shares with this process, the sweep's heap among them, which are not the
// work's.
ChildRun Timed(double limit, const std::function<void()>& work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(static_cast<unsigned>(limit));
    ResetPeak();
    const long before = StatusKilobytes("VmRSS");
    work();
    const double peakMb = static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024.0;
    if (write(fds[1], &peakMb, sizeof peakMb) != sizeof peakMb) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  double peakMb = 0;
  if (read(fds[0], &peakMb, sizeof peakMb) != sizeof peakMb) peakMb = 0;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return {done ? Now() - start : -1, peakMb, 0};
}

ChildRun MedianTimed(int runs, double limit, const std::function<void()>& work) {
  std::vector<double> seconds, peaks;
  for (int i = 0; i < runs; ++i) {
    const ChildRun r = Timed(limit, work);
    seconds.push_back(r.seconds < 0 ? 1e9 : r.seconds);
    peaks.push_back(r.peakMb);
  }
  const double s = Median(seconds);
  return {s >= 1e9 ? -1 : s, Median(peaks), 0};
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFileAtomic(path, text);
}

std::size_t WriteLogs(const SurveyPlan& plan, const std::string& gga, const std::string& sensor) {
  const SurveyLogs logs = WriteSurveyLogs(plan);
  WriteLines(gga, logs.gga);
  WriteLines(sensor, logs.sensor);
  return logs.Bytes();
}

void MergeFiles(const std::string& gga, const std::string& sensor, const std::string& interval,
                const std::string& out) {
  LogText ggaLines, sensorLines;
  ReadLogText(gga, "$GPGGA", ggaLines);
  ReadLogText(sensor, "DPT", sensorLines);
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = interval;
  WriteFileAtomic(out, [&](const ByteWriter& write) {
    return MergeSoundingLogs(ggaLines, sensorLines, {}, settings, write).written;
  });
}


SurveyPlan Week() {
  SurveyPlan plan;
  plan.seed = 61;
  plan.dated = true;  // the awk join reads the day from the date
  plan.ggaPeriod = 200;
  plan.depthPeriod = 100;
  for (int d = 0; d < 7; ++d) {
    plan.ggaSessions.push_back({d * kDay + 8 * kHour, d * kDay + 17 * kHour});
    plan.depthSessions.push_back({d * kDay + 8 * kHour + 50, d * kDay + 17 * kHour - 100});
    for (double t = d * kDay + 8 * kHour + 40 * kSecond; t < d * kDay + 17 * kHour; t += 2 * kMinute + 17 * kSecond) {
      plan.ggaBusy.push_back({t, 200 + std::fmod(t / 7, 800)});
    }
  }
  plan.ggaClock = Clock(0, 50);
  for (double t = kHour; t < 7 * kDay; t += kHour) plan.ggaClock.SetLevel(t, -50e-6 * t);
  return plan;
}

SurveyPlan TwelveHours(int steps) {
  SurveyPlan plan;
  plan.seed = 62;
  plan.depthPeriod = 250;
  plan.ggaSessions = {{6 * kHour, 18 * kHour}};
  plan.depthSessions = {{6 * kHour + 300, 18 * kHour - 300}};
  for (int i = 1; i <= steps; ++i) {
    plan.ggaClock.Step(6 * kHour + i * 12 * kHour / (steps + 1), (i % 2 ? 1 : -1) * (1500 + 1500.0 * (i * 7 % 11) / 10));
  }
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  const int runs = args.size() > 0 ? std::max(1, std::atoi(args[0])) : 3;
  const double limit = args.size() > 1 ? std::atof(args[1]) : (quick ? 60 : 600);

  // The sweep.
  std::printf("%-15s %6s %10s %9s %9s %9s %10s %10s\n", "kind", "cases", "right", "refused", "allowed", "wrong",
              "median m", "max m");
  MergeVerdict all;
  long cases = 0, casesWrong = 0;
  for (int k = 0; k < static_cast<int>(SurveyKind::kCount); ++k) {
    const auto kind = static_cast<SurveyKind>(k);
    const int seeds = kind == SurveyKind::kWeek             ? (quick ? 1 : 3)
                      : kind == SurveyKind::kDays           ? (quick ? 2 : 20)
                      : kind == SurveyKind::kStepsEitherWay ? (quick ? 3 : 30)
                                                            : (quick ? 10 : 200);
    MergeVerdict total;
    long wrongCases = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      const SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(static_cast<std::uint64_t>(seed), kind));
      const MergeVerdict verdict = JudgeMerge(logs, MergeSurvey(logs));
      wrongCases += verdict.Wrong() > 0;
      total += verdict;
    }
    std::printf("%-15s %6d %10ld %9ld %9ld %9ld %10.2f %10.2f  (%ld cases with wrong records)\n",
                SurveyKindName(kind), seeds, total.right, total.refused, total.lostAllowed, total.Wrong(),
                total.MedianWrongMetres(), total.MaxWrongMetres(), wrongCases);
    std::fflush(stdout);
    all += total;
    cases += seeds;
    casesWrong += wrongCases;
  }
  std::printf("%-15s %6ld %10ld %9ld %9ld %9ld %10.2f %10.2f  (%ld cases with wrong records)\n", "all", cases,
              all.right, all.refused, all.lostAllowed, all.Wrong(), all.MedianWrongMetres(), all.MaxWrongMetres(),
              casesWrong);

  // The speed figures, every log written and every run made in a child of its own.
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
  const std::string weekGga = path("week.log"), weekSensor = path("week-echo.log"), out = path("out.csv");
  const std::string join = VX_SOURCE_DIR "/bench/merge_time_join.awk";
  Timed(0, [&] { WriteLogs(Week(), weekGga, weekSensor); });
  const std::size_t weekBytes = std::filesystem::file_size(weekGga) + std::filesystem::file_size(weekSensor);
  const ChildRun week = MedianTimed(runs, limit, [&] { MergeFiles(weekGga, weekSensor, "200", out); });
  const ChildRun awk = MedianTimed(runs, limit, [&] {
    const std::string command = "awk -f '" + join + "' '" + weekGga + "' '" + weekSensor + "' > '" + out + "'";
    if (std::system(command.c_str()) != 0) _exit(1);
  });

  const std::string plainGga = path("plain.log"), plainSensor = path("plain-echo.log");
  const std::string stepsGga = path("steps.log"), stepsSensor = path("steps-echo.log");
  Timed(0, [&] { WriteLogs(TwelveHours(0), plainGga, plainSensor); });
  Timed(0, [&] { WriteLogs(TwelveHours(300), stepsGga, stepsSensor); });
  const ChildRun plain = MedianTimed(runs, limit, [&] { MergeFiles(plainGga, plainSensor, "1000", out); });
  const ChildRun steps = MedianTimed(runs, limit, [&] { MergeFiles(stepsGga, stepsSensor, "1000", out); });

  const auto seconds = [&](const ChildRun& r) {
    char text[32];
    if (r.seconds < 0) {
      std::snprintf(text, sizeof text, "> %.0f s", limit);
    } else {
      std::snprintf(text, sizeof text, "%.2f s", r.seconds);
    }
    return std::string(text);
  };
  const auto ratio = [&](const ChildRun& a, const ChildRun& b) {
    char text[32];
    if (a.seconds < 0 || b.seconds <= 0) {
      std::snprintf(text, sizeof text, "> %.1f", a.seconds < 0 && b.seconds > 0 ? limit / b.seconds : 0.0);
    } else {
      std::snprintf(text, sizeof text, "%.2f", a.seconds / b.seconds);
    }
    return std::string(text);
  };
  std::printf("medians of %d runs\n", runs);
  std::printf("week: %.1f MB of logs; merge %s, awk join %s, merge / awk time %s\n",
              static_cast<double>(weekBytes) / 1e6, seconds(week).c_str(), seconds(awk).c_str(),
              ratio(week, awk).c_str());
  std::printf("week: merge peak %.1f MB, peak / logs %.2f\n", week.peakMb,
              week.peakMb * 1048576 / static_cast<double>(weekBytes));
  std::printf("12 h: without steps %s, 300 steps either way %s, steps / plain time %s\n", seconds(plain).c_str(),
              seconds(steps).c_str(), ratio(steps, plain).c_str());
  return 0;
}
