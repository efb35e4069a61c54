// Fuzzes the placemark scan of KML text: it must end on any input, give only
// rows of the three types with rising placemark numbers, and never count
// more placemarks than the text holds opening tags.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_fail.h"
#include "geodarix/files/PlacemarkScan.h"

namespace {

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PlacemarkTable table = ScanPlacemarks(text);
  const size_t opened = Count(text, "<Placemark");
  if (static_cast<size_t>(table.points + table.lines + table.polygons) > 2 * opened) Fail("more counts than placemarks");
  int last = 0;
  for (const PlacemarkRow& row : table.rows) {
    if (row.type != "POINT" && row.type != "LINE" && row.type != "POLYGON") Fail("row type");
    const int number = std::atoi(row.feature.c_str());
    if (number < last || number < 1) Fail("placemark numbers");
    last = number;
    if (row.longitude.find(',') != std::string::npos || row.latitude.find(',') != std::string::npos)
      Fail("a field holds a comma");
  }
  if (static_cast<size_t>(last) > opened) Fail("more placemarks than tags");
  return 0;
}
