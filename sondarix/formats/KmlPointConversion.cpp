#include "sondarix/formats/KmlPointConversion.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/UsableCores.h"

void ConvertKmlPoints(std::vector<TKMLPlacemark>& placemarks, const TKMLConvertEvent& convert, unsigned threads,
                      const std::function<void(long long, long long)>& onProgress) {
  std::vector<TKMLPoint*> points;
  for (TKMLPlacemark& placemark : placemarks)
    for (TKMLGeometry& geometry : placemark.Geometries)
      for (TKMLPoint& point : geometry.Points) points.push_back(&point);
  const long long total = static_cast<long long>(points.size());
  if (threads == 0) threads = std::max(1u, UsableCores());

  // Blocks of points taken in turn, so a slow thread holds up no other; each
  // point is written by exactly one thread.
  constexpr long long kBlock = 4096;
  std::atomic<long long> next{0};
  std::atomic<long long> done{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  // Only the calling thread reports, between its own blocks.
  const auto convertBlocks = [&](bool report) {
    try {
      for (long long start; (start = next.fetch_add(kBlock)) < total;) {
        const long long end = std::min(total, start + kBlock);
        for (long long i = start; i < end; ++i) {
          TKMLPoint& point = *points[static_cast<std::size_t>(i)];
          convert(point.Latitude, point.Longitude, &point.X, &point.Y);
        }
        const long long finished = done.fetch_add(end - start) + (end - start);
        if (report && onProgress) onProgress(finished, total);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next.store(total);
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned i = 1; i < threads && static_cast<long long>(i) * kBlock < total; ++i)
    helpers.emplace_back(convertBlocks, false);
  convertBlocks(true);
  helpers.clear();
  if (failure) std::rethrow_exception(failure);
  if (onProgress) onProgress(total, total);
}
