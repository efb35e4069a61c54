#pragma once
// The two canvas sizes the scaling benchmarks run at, and a console reporter
// that prints, after the usual table, the 1M/100k ratio of the median times of
// every benchmark run at both sizes (10 means linear). Summary rows that
// --benchmark_repetitions adds are not taken for runs.
#include <benchmark/benchmark.h>

#include <algorithm>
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
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const std::string& args = run.run_name.args;
      if (args.empty()) continue;
      const int arg = std::stoi(args.substr(0, args.find('/')));
      Times[name][arg].push_back(run.GetAdjustedRealTime());
    }
  }
  void PrintRatios() const {
    std::printf("\n%-28s %14s %14s %14s\n", "operation", "100k median", "1M median", "1M/100k");
    for (const auto& [family, byArg] : Times) {
      const auto small = byArg.find(kSmall), large = byArg.find(kLarge);
      if (small == byArg.end() || large == byArg.end()) continue;
      const double s = Median(small->second), l = Median(large->second);
      if (s <= 0) continue;
      std::printf("%-28s %14.4g %14.4g %14.2f\n", family.c_str(), s, l, l / s);
    }
  }
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

 private:
  std::map<std::string, std::map<int, std::vector<double>>> Times;
};

// Runs the benchmarks chosen on the command line and prints the ratios.
inline void RunBenchmarksWithRatios(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
}
