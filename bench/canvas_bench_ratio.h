#pragma once
// The two canvas sizes the scaling benchmarks run at, and a console reporter
// that prints, after the usual table, the 1M/100k time ratio of every
// benchmark run at both sizes (10 means linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr int kSmall = 100000, kLarge = 1000000;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const int arg = std::stoi(name.substr(slash + 1));
      Times[name.substr(0, slash)][arg] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\n%-28s %14s\n", "operation", "1M/100k time");
    for (const auto& [family, byArg] : Times) {
      const auto small = byArg.find(kSmall), large = byArg.find(kLarge);
      if (small == byArg.end() || large == byArg.end() || small->second <= 0) continue;
      std::printf("%-28s %14.2f\n", family.c_str(), large->second / small->second);
    }
  }

 private:
  std::map<std::string, std::map<int, double>> Times;
};

// Runs the benchmarks chosen on the command line and prints the ratios.
inline void RunBenchmarksWithRatios(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
}
