// The grid positions of loaded placemarks computed on several threads: every
// point gets exactly the value the one-thread conversion gives it, whatever
// the thread count and however the points fall into blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "sondarix/formats/KmlPointConversion.h"

namespace {

// Placemarks of 1 to 7 points each, `points` points in all.
std::vector<TKMLPlacemark> Placemarks(int points) {
  std::vector<TKMLPlacemark> placemarks;
  for (int i = 0; i < points;) {
    TKMLPlacemark& placemark = placemarks.emplace_back();
    TKMLGeometry& geometry = placemark.Geometries.emplace_back();
    for (int j = 0; j <= i % 7 && i < points; ++j, ++i)
      geometry.Points.push_back({40.0 + i * 1e-5, 27.0 + j * 1e-4, 0, 0, 0});
  }
  return placemarks;
}

// Any function of the position will do; this one also leaves y as it was
// for some points, as a failed conversion does.
void Convert(double latitude, double longitude, double* x, double* y) {
  *x = std::sin(latitude) * 1e6 + longitude;
  if (std::fmod(latitude * 1e5, 3) > 1) *y = latitude * longitude;
}

TEST(ConvertKmlPoints, EveryPointHasTheOneThreadResult) {
  for (const int points : {0, 1, 4095, 4096, 4097, 50001}) {
    std::vector<TKMLPlacemark> expected = Placemarks(points);
    TTavmorKMZLoader sequential;
    sequential.Placemarks = expected;
    sequential.OnConvertCoordinates = Convert;
    sequential.ConvertAllCoordinates();
    for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
      std::vector<TKMLPlacemark> placemarks = Placemarks(points);
      long long lastDone = -1, reportedTotal = -1;
      bool increasing = true;
      ConvertKmlPoints(placemarks, Convert, threads, [&](long long done, long long total) {
        increasing = increasing && done >= lastDone;
        lastDone = done;
        reportedTotal = total;
      });
      SCOPED_TRACE(testing::Message() << points << " points on " << threads << " threads");
      EXPECT_TRUE(increasing);
      EXPECT_EQ(lastDone, points);
      EXPECT_EQ(reportedTotal, points);
      ASSERT_EQ(placemarks.size(), sequential.Placemarks.size());
      for (std::size_t i = 0; i < placemarks.size(); ++i) {
        const auto& got = placemarks[i].Geometries[0].Points;
        const auto& want = sequential.Placemarks[i].Geometries[0].Points;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t j = 0; j < got.size(); ++j) {
          ASSERT_EQ(got[j].X, want[j].X);
          ASSERT_EQ(got[j].Y, want[j].Y);
        }
      }
    }
  }
}

TEST(ConvertKmlPoints, AFailingConversionStopsTheWorkAndReachesTheCaller) {
  std::vector<TKMLPlacemark> placemarks = Placemarks(100000);
  std::atomic<long long> calls{0};
  const auto failing = [&calls](double, double, double*, double*) {
    if (++calls == 5000) throw std::runtime_error("out of memory");
  };
  EXPECT_THROW(ConvertKmlPoints(placemarks, failing, 4), std::runtime_error);
  EXPECT_LT(calls.load(), 100000) << "the other threads stop taking blocks";
}

}  // namespace
