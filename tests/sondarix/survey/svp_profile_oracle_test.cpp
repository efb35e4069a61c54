// The profile steps against tools nobody here wrote: the scan templates
// (the default one, the detected ones for ",", TAB and ";" headers, and the
// list templates of the later steps) against glibc sscanf in the C locale,
// and the averaged list and the column against numpy's per-metre and
// cumulative means of the same probe file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpTemplateDetection.h"
#include "tests/platform/platform_scanner_glibc.h"
#include "tests/sondarix/survey/NumpyOracle.h"

namespace {

using Lines = std::vector<std::string>;

// Each line and 20 mutations of it through one template, by glibc and by us;
// returns the number of differences and counts the compared cases.
int Differences(const Lines& lines, const std::string& templ, std::mt19937& random, int& compared) {
  const std::vector<char> kinds = scan_oracle::Kinds(templ).value();
  int failures = 0;
  for (const std::string& base : lines) {
    Lines variants = {base};
    for (int i = 0; i < 20; ++i) variants.push_back(scan_oracle::Mutate(base, random));
    for (const std::string& line : variants) {
      const scan_oracle::GlibcResult glibc = scan_oracle::RunGlibc(line, templ, kinds.size());
      if (!scan_oracle::Defined(line, templ, kinds, glibc)) continue;
      ++compared;
      const std::string difference = scan_oracle::Compare(glibc, scan_oracle::RunOurs(line, templ, kinds), kinds);
      if (!difference.empty() && ++failures <= 10)
        ADD_FAILURE() << difference << "\n  line: [" << line << "]\n  template: [" << templ << "]";
    }
  }
  return failures;
}

}  // namespace

TEST(SvpScanOracle, TemplatesReadLikeGlibcSscanf) {
  std::setlocale(LC_NUMERIC, "C");
  struct Probe {
    Lines header;  // empty: the default template
    Lines data;
  };
  const Probe probes[] = {
      {{}, {"2024-05-06T10:15:30.000 1501.234,12.6", "2024-05-06T10:15:30.0000 1501.234,12.6",
            "2024-05-06T10:15:31.000   1350,0", "2024-05-06T10:15:32.000 1.6e3,-0.5", "short 1500,2"}},
      {{"Time,Depth,Temp,SV"}, {"10:15:30,12.6,14.2,1501.234", "10:15:31,,14.2,1500", "a,b,c,d", "1,2,3"}},
      {{"date\ttime\tsound velocity\ttemp\tpressure"},
       {"2024-05-06\t10:15:30\t1501.2\t14.1\t12.75", "2024-05-06\t\t1501.2\t14.1\t12.75",
        "2024-05-06 10:15:30 1501.2 14.1 12.75"}},
      {{"DEPTH;PRESSURE;SV"}, {"3.5;7.25;1480", "3,5;7,25;1480", ";;"}},
      {{"SV;x;y;Depth"}, {"1499.9;a;b;100.5", "1499.9;;b;100.5"}},
  };
  std::mt19937 random(19);
  int compared = 0, failures = 0;
  for (const Probe& probe : probes) {
    std::string templ = kDefaultSvpTemplate;
    if (!probe.header.empty()) {
      const SvpTemplateDetection detected = DetectSvpTemplate(probe.header);
      ASSERT_TRUE(detected.found) << probe.header[0];
      templ = detected.templ;
    }
    failures += Differences(probe.data, templ, random, compared);
  }
  // The list templates of the averaging and column steps on list lines.
  const Lines listLines = {"12,1502.345", "5,1502.00,3", "13,1503.010,1", "57,1498.20,0", "12.5,1500",
                           "", "-1,1500", "2147483648,1500", " 7 , 1500 , 2"};
  for (const char* templ : {"%d,%lf", "%d,%lf,%d", "%*d,%lf"}) failures += Differences(listLines, templ, random, compared);
  EXPECT_GT(compared, 500);
  EXPECT_EQ(failures, 0);
}

namespace {

// Per-metre means of the raw file, the depth rounded half up, samples outside
// 0..max depth or 1350..1600 m/s left out; below the deepest metre its mean
// repeats; then the cumulative mean down from the surface.
const char* const kPerMetreMeans = R"(
import sys, numpy as np
maxd = int(sys.argv[1])
sv, dep = [], []
for line in sys.stdin:
    parts = line.split()
    if len(parts) != 2: continue
    a, b = parts[1].split(',')
    sv.append(float(a)); dep.append(float(b))
sv = np.array(sv); d = np.floor(np.array(dep) + 0.5).astype(np.int64)
keep = (d >= 0) & (d <= maxd) & (sv >= 1350) & (sv <= 1600)
sums = np.bincount(d[keep], weights=sv[keep], minlength=maxd + 1)
counts = np.bincount(d[keep], minlength=maxd + 1)
means = sums / np.maximum(counts, 1)
deepest = d[keep].max()
means[deepest + 1:] = means[deepest]
cumulative = np.cumsum(means) / np.arange(1, maxd + 2)
for i in range(maxd + 1):
    print(i, counts[i], '%.10f' % means[i], '%.10f' % cumulative[i])
)";

// The bound of the specified roundings for n samples folded into one mean:
// the 3-decimal extraction (0.0005) plus, for the k-th sample, the 2-decimal
// rounding of a mean weighted k/n.
double MeanBound(int n) { return 0.0005 + 0.005 * (n * (n + 1) / 2.0 - 1) / n + 1e-9; }

}  // namespace

TEST(SvpNumpyOracle, AveragedListAndColumnMatchIndependentMeans) {
  REQUIRE_NUMPY();
  const int maxDepth = 120, deepest = 87;
  std::mt19937 random(5060);
  std::uniform_real_distribution<double> offset(-0.49, 0.49), noise(-4, 4);
  std::string probe;
  Lines source;
  const auto add = [&](double sv, double depth) {
    char line[96];
    std::snprintf(line, sizeof line, "2024-05-06T10:15:30.000 %.4f,%.3f", sv, depth);
    source.push_back(line);
    probe += std::string(line) + "\n";
  };
  // Every metre down to the deepest gets samples, so the running mean down
  // from the surface is the plain cumulative mean of the per-metre means.
  for (int metre = 0; metre <= deepest; ++metre) {
    const int samples = 1 + static_cast<int>(random() % 9);
    for (int s = 0; s < samples; ++s) add(1450 + 0.3 * metre + noise(random), metre + offset(random));
  }
  add(1500, maxDepth + 3);   // no line of its own
  add(1500, -2);             // above the surface
  add(1700, 10);             // out of SV range: asked and skipped
  std::shuffle(source.begin(), source.end(), random);

  int asked = 0;
  const Lines extracted = ExtractSoundVelocities(source, kDefaultSvpTemplate, true, [&](double, int) {
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 1);
  const Lines averaged = AverageSoundVelocities(extracted, maxDepth);
  const SvpColumnResult column = BuildSvpColumn(averaged, maxDepth);
  ASSERT_EQ(column.outcome, SvpColumnResult::Outcome::Complete);

  const auto numpy = numpy_oracle::Run(kPerMetreMeans, {QString::number(maxDepth)}, probe);
  ASSERT_EQ(numpy.size(), static_cast<size_t>(maxDepth + 1));
  double columnBound = 0;
  for (int i = 0; i <= maxDepth; ++i) {
    const std::vector<double>& row = numpy[static_cast<size_t>(i)];
    ASSERT_EQ(row.size(), 4u);
    int depth = -1, count = -1;
    double mean = 0;
    ASSERT_EQ(std::sscanf(averaged[static_cast<size_t>(i)].c_str(), "%d,%lf,%d", &depth, &mean, &count), 3) << i;
    EXPECT_EQ(depth, i);
    EXPECT_EQ(count, static_cast<int>(row[1])) << i;
    // Below the deepest metre the copied mean is rounded to 2 decimals once more.
    const int samples = i <= deepest ? count : static_cast<int>(numpy[deepest][1]);
    const double bound = MeanBound(samples) + (i > deepest ? 0.005 : 0);
    EXPECT_NEAR(mean, row[2], bound) << "averaged line " << i;
    // The column's mean of the metres so far: the mean of their bounds, plus its own rounding.
    columnBound += bound;
    EXPECT_NEAR(static_cast<double>(StrToFloat(column.column[static_cast<size_t>(i)])), row[3],
                columnBound / (i + 1) + 0.005 + 1e-9)
        << "column line " << i;
  }
}
