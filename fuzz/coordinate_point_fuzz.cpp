// Fuzzes the reading of one coordinate line as a point, in every set of
// layouts the readers and the file converters accept: a line either fits no
// layout or gives a point whose coordinates are finite and whose cells are
// written; a line holding a CR never gives a point, and every field a point
// uses is one the line holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinatePoint.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: [%s]\n", what, text.substr(0, 200).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line.resize(std::min(line.find('\n'), line.size()));
  line.resize(std::min(line.find('\0'), line.size()));
  BlankSeparators(line);
  const CoordinateLayouts layouts[] = {
      {CoordinateKind::kGeographic, true, true},   // the geographic reader
      {CoordinateKind::kGeographic, true, false},  // the TM/UTM/GK tab's converter
      {CoordinateKind::kGeographic, false, false}, // the datum and ECEF tabs' converters
      {CoordinateKind::kGrid},
      {CoordinateKind::kEcef}};
  CoordinatePoint point;
  std::string cells[3];
  for (const CoordinateLayouts& layout : layouts) {
    if (!ReadCoordinatePoint(line, layout, point)) continue;
    if (line.find('\r') != std::string::npos) Fail("a line with a CR gave a point", line);
    const int coordinates = point.Coordinates();
    if (coordinates != 2 && coordinates != 3) Fail("coordinate count", line);
    if (layout.kind == CoordinateKind::kEcef && coordinates != 3) Fail("ECEF point without Z", line);
    if (coordinates == 2 && layout.kind == CoordinateKind::kGeographic && !layout.withoutHeight)
      Fail("geographic point without height", line);
    for (int k = 0; k < coordinates; ++k)
      if (!std::isfinite(point.Coordinate(k))) Fail("coordinate not finite", line);
    if (!point.name.empty() && line.find(point.name) == std::string::npos) Fail("name not in the line", line);
    PointCells(point, 3, 8, cells);
    for (int k = 0; k < coordinates; ++k)
      if (cells[k].empty()) Fail("empty cell", line);
  }
  return 0;
}
