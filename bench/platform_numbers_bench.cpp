// Number texts and the template scanner against the C library on the same
// inputs, in one run; the ratios at the end read "glibc time / our time", so
// above 1 means ours is faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

// Survey-sized values: coordinates, heights, depths and small parameters.
const std::vector<long double>& Values() {
  static const std::vector<long double> values = [] {
    std::mt19937_64 random(42);
    std::vector<long double> v;
    for (int i = 0; i < 1024; ++i) {
      const long double scale = static_cast<long double>(std::vector<double>{1e-5, 0.01, 1, 100, 1e5, 1e7}[i % 6]);
      v.push_back(static_cast<long double>(random() % 100000000000ULL) / 1e11L * scale * (i % 2 ? -1 : 1));
    }
    return v;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (const long double v : Values()) t.push_back(FloatToStr(v));
    return t;
  }();
  return texts;
}

const char* const kGgaLine = "$GPGGA,101530.12,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*64";
// Held as a string: GCC warns about "%*lf" in a literal format, which C allows.
const std::string kGgaTemplateText = "%*6s,%lf,%*lf,%*1s,%*lf,%*1s,%d,%*d,%*lf,%lf,%*1s,%lf";

void FloatToStr_Ours(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FloatToStr(Values()[i++ & 1023]));
}
void FloatToStr_Glibc(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.15Lg", Values()[i++ & 1023]);
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
void FloatToStrF_Ours(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FloatToStrF(Values()[i++ & 1023], ffFixed, 18, 3));
}
void FloatToStrF_Glibc(benchmark::State& state) {
  std::size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.3Lf", Values()[i++ & 1023]);
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
void StrToFloat_Ours(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(StrToFloat(Texts()[i++ & 1023]));
}
void StrToFloat_Glibc(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtold(Texts()[i++ & 1023].c_str(), nullptr));
}
void ScanGga_Ours(benchmark::State& state) {
  double time = 0, altitude = 0, separation = 0;
  int quality = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanTemplate(kGgaLine, kGgaTemplateText, {&time, &quality, &altitude, &separation}));
  }
}
void ScanGga_Glibc(benchmark::State& state) {
  double time = 0, altitude = 0, separation = 0;
  int quality = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::sscanf(kGgaLine, kGgaTemplateText.c_str(), &time, &quality, &altitude, &separation));
  }
}

BENCHMARK(FloatToStr_Ours);
BENCHMARK(FloatToStr_Glibc);
BENCHMARK(FloatToStrF_Ours);
BENCHMARK(FloatToStrF_Glibc);
BENCHMARK(StrToFloat_Ours);
BENCHMARK(StrToFloat_Glibc);
BENCHMARK(ScanGga_Ours);
BENCHMARK(ScanGga_Glibc);

// Keeps each benchmark's time per iteration for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nglibc time / our time (above 1: ours faster)\n");
    for (const char* name : {"FloatToStr", "FloatToStrF", "StrToFloat", "ScanGga"}) {
      const auto ours = times_.find(std::string(name) + "_Ours");
      const auto glibc = times_.find(std::string(name) + "_Glibc");
      if (ours == times_.end() || glibc == times_.end()) continue;
      std::printf("  %-12s %6.2f\n", name, glibc->second / ours->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
