// Fuzzes the survey program's KML loader: any bytes are read as a KML
// document, with a converter. Checks: no fault or undefined behaviour (the
// sanitizers) and the loader's invariants (every placemark has a geometry,
// every geometry a point, no point at latitude and longitude 0, lines of two
// points or more). The shared element search has its own fuzzer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_fail.h"
#include "sondarix/formats/TTavmorKMZLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TTavmorKMZLoader loader;
  loader.OnConvertCoordinates = [](double latitude, double longitude, double* x, double* y) {
    *x = longitude * 2;
    *y = latitude * 2;
  };
  const bool loaded = loader.ParseKML(text);
  if (loaded == loader.Placemarks.empty()) Fail("result and placemarks disagree");
  for (const TKMLPlacemark& placemark : loader.Placemarks) {
    if (placemark.Geometries.empty()) Fail("placemark without geometry");
    for (const TKMLGeometry& geometry : placemark.Geometries) {
      if (geometry.Points.empty() || geometry.Kind < 0 || geometry.Kind > 2) Fail("bad geometry");
      for (const TKMLPoint& point : geometry.Points) {
        if (point.Latitude == 0 && point.Longitude == 0) Fail("point at 0, 0 kept");
        if (!std::isfinite(point.Latitude) || !std::isfinite(point.Longitude) || !std::isfinite(point.Altitude))
          Fail("value not finite");
        if (point.X != point.Longitude * 2 || point.Y != point.Latitude * 2) Fail("converter not applied");
      }
    }
  }
  for (const auto& line : loader.GetAllLines())
    if (line.size() < 2) Fail("line of fewer than two points");
  return 0;
}
