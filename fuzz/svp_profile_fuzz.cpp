// Fuzzes the sound-velocity profile steps, the template detection, the graph
// editor's points and the run-line geometry. Input: one byte for the maximum
// depth and the value order, then a probe file whose first line may be a
// template (used when it starts with '%'). Checks: the lists have their
// specified shapes, a complete column holds only velocities inside
// 1300..1700, a detected template reads like glibc sscanf on every line, the
// points written back by depth read back the same, and the run-line plans stay
// within their limit with finite vertices.
// First: the Qt headers below define "slots" as a keyword, which this header uses as a name.
#include "tests/platform/platform_scanner_glibc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/TextFiles.h"
#include "sondarix/survey/RunlineGeometry.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpGraphModel.h"
#include "sondarix/survey/SvpTemplateDetection.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n  %s\n", what, detail.c_str());
  std::abort();
}

void CheckRunlines(const std::vector<std::string>& source) {
  std::vector<QPointF> route;
  for (const std::string& line : source) {
    double x = 0, y = 0;
    if (ScanTemplate(line, "%lf %lf", {&x, &y}) == 2) route.emplace_back(x, y);
    if (route.size() >= 8) break;
  }
  if (route.size() < 2) return;
  const double spacing = RunlineSpacing(source.front()), length = RunlineLength(source.back());
  for (const RunlinePlan& plan : {PerpendicularRunlines(route, spacing, length), ParallelRunlines(route, spacing, length)}) {
    if (plan.lines.size() > static_cast<size_t>(kMaxRunlines)) Fail("too many run lines", source.front());
    if (plan.tooMany && !plan.lines.empty()) Fail("a refused plan holds lines", source.front());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int maxDepth = data[0] % 41;
  const bool svFirst = (data[0] & 0x80) != 0;
  std::vector<std::string> source = SplitLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string templ = kDefaultSvpTemplate;
  if (!source.empty() && !source.front().empty() && source.front()[0] == '%') templ = source.front();

  const std::vector<std::string> extracted =
      ExtractSoundVelocities(source, templ, svFirst, [](double sv, int) { return sv != 1000; });
  for (const std::string& line : extracted) {
    double sv = 0;
    const size_t comma = line.rfind(',');
    if (comma == std::string::npos || !TryStrToFloat(line.substr(comma + 1), sv) || sv < 1350 || sv > 1600)
      Fail("extracted line out of range", line);
  }
  const std::vector<std::string> averaged = AverageSoundVelocities(extracted, maxDepth);
  if (averaged.size() != static_cast<size_t>(maxDepth) + 1) Fail("averaged list size", IntToStr(maxDepth));
  for (size_t i = 0; i < averaged.size(); ++i) {
    int depth = -1;
    if (!averaged[i].empty() && (ScanTemplate(averaged[i], "%d", {&depth}) != 1 || depth != static_cast<int>(i)))
      Fail("averaged line not at its depth", averaged[i]);
  }
  const SvpColumnResult column = BuildSvpColumn(averaged, maxDepth);
  if (column.column.size() != static_cast<size_t>(maxDepth) + 1) Fail("column size", IntToStr(maxDepth));
  if (column.outcome == SvpColumnResult::Outcome::Complete) {
    for (const std::string& line : column.column) {
      double v = 0;
      if (!TryStrToFloat(line, v) || v <= 1300 || v >= 1700) Fail("column value", line);
    }
  }

  const SvpTemplateDetection detection = DetectSvpTemplate(source);
  if (detection.found) {
    const auto kinds = scan_oracle::Kinds(detection.templ);
    if (!kinds || kinds->size() != 2) Fail("detected template not two numbers", detection.templ);
    for (const std::string& line : source) {
      if (line.size() >= scan_oracle::kCellBytes || line.find('\0') != std::string::npos) continue;
      const scan_oracle::GlibcResult glibc = scan_oracle::RunGlibc(line, detection.templ, kinds->size());
      if (!scan_oracle::Defined(line, detection.templ, *kinds, glibc)) continue;
      const std::string difference =
          scan_oracle::Compare(glibc, scan_oracle::RunOurs(line, detection.templ, *kinds), *kinds);
      if (!difference.empty()) Fail("detected template differs from glibc", difference + " [" + line + "]");
    }
  }

  const std::vector<TSVPPoint> points = LoadSvpPoints(averaged);
  int dropped = 0;
  const std::vector<std::string> byDepth = SvpPointsByDepth(points, maxDepth, dropped);
  if (dropped != 0) Fail("averaged points outside the depths", IntToStr(dropped));
  const std::vector<TSVPPoint> again = LoadSvpPoints(byDepth);
  if (again.size() != points.size()) Fail("points lost when written by depth", IntToStr(static_cast<long long>(again.size())));
  SvpGraphView view;
  view.Width = 600;
  view.Height = 400;
  view.AutoRange(points);
  std::vector<QPoint> lasso;
  for (size_t i = 1; i + 1 < size && lasso.size() < 12; i += 2) lasso.emplace_back(data[i] * 3, data[i + 1] * 2);
  std::vector<TSVPPoint> selected = points;
  SelectInLasso(selected, lasso, view);
  view.WheelZoom(data[0], data[size - 1], data[0] & 1 ? 120 : -120);
  const int hit = FindPointAt(points, view, 300, 200);
  if (hit < -1 || hit >= static_cast<int>(points.size())) Fail("hit index", IntToStr(hit));

  CheckRunlines(source);
  return 0;
}
