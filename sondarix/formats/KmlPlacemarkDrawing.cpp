#include "sondarix/formats/KmlPlacemarkDrawing.h"

#include <QPointF>
#include <QString>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/UsableCores.h"
#include "sondarix/formats/TTavmorKMZLoader.h"

namespace {

bool Placed(const TKMLPoint& point) { return point.X != 0 || point.Y != 0; }

using Made = std::vector<std::unique_ptr<TKShape>>;

// The shapes of a run of placemarks, by kind.
struct Run {
  Made points, lines, labels;
};

// What GetAllPoints and GetAllLines hand back, without copying them first.
void MakeRun(const TKMLPlacemark* begin, const TKMLPlacemark* end, const CanvasModel::NewShapeLook& look, Run& run) {
  std::vector<QPointF> vertices;
  for (const TKMLPlacemark* placemark = begin; placemark != end; ++placemark) {
    for (const TKMLGeometry& geometry : placemark->Geometries) {
      if (geometry.Kind == 0) {
        for (const TKMLPoint& point : geometry.Points)
          if (Placed(point)) run.points.push_back(CanvasModel::MakePoint(look, point.X, point.Y));
        continue;
      }
      if (geometry.Points.size() < 2) continue;
      vertices.clear();
      for (const TKMLPoint& point : geometry.Points)
        if (Placed(point)) vertices.emplace_back(point.X, point.Y);
      if (vertices.size() >= 2) run.lines.push_back(CanvasModel::MakePolyline(look, vertices, false));
    }
    if (placemark->Name.empty()) continue;
    const QString name = QString::fromStdString(placemark->Name);
    for (const TKMLGeometry& geometry : placemark->Geometries)
      if (const TKMLPoint& first = geometry.Points.front(); Placed(first))
        run.labels.push_back(CanvasModel::MakeText(look, name, first.X, first.Y, 0));
  }
}

}  // namespace

KmlPlacemarkDrawing::KmlPlacemarkDrawing(const TTavmorKMZLoader& loader, const CanvasModel::NewShapeLook& look,
                                         unsigned threads) {
  Make(loader.Placemarks, nullptr, look, threads);
}

KmlPlacemarkDrawing::KmlPlacemarkDrawing(std::vector<TKMLPlacemark>&& placemarks,
                                         const CanvasModel::NewShapeLook& look, unsigned threads) {
  std::vector<TKMLPlacemark> owned = std::move(placemarks);
  Make(owned, &owned, look, threads);
}

void KmlPlacemarkDrawing::Make(const std::vector<TKMLPlacemark>& placemarks, std::vector<TKMLPlacemark>* release,
                               const CanvasModel::NewShapeLook& look, unsigned threads) {
  if (threads == 0) threads = std::max(1u, UsableCores());
  // Runs of placemarks taken in turn; the shapes are joined in file order,
  // kind by kind, whichever thread made them.
  constexpr std::size_t kRun = 2048;
  const std::size_t count = (placemarks.size() + kRun - 1) / kRun;
  std::vector<Run> runs(count);
  std::atomic<std::size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto makeRuns = [&] {
    try {
      for (std::size_t k; (k = next.fetch_add(1)) < count;) {
        const std::size_t first = k * kRun, last = std::min(placemarks.size(), first + kRun);
        MakeRun(placemarks.data() + first, placemarks.data() + last, look, runs[k]);
        if (release)
          for (std::size_t i = first; i < last; ++i) (*release)[i] = TKMLPlacemark();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next.store(count);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (unsigned i = 1; i < threads && i < count; ++i) helpers.emplace_back(makeRuns);
    makeRuns();
  }
  if (failure) std::rethrow_exception(failure);
  std::size_t total = 0;
  for (const Run& run : runs) total += run.points.size() + run.lines.size() + run.labels.size();
  shapes_.reserve(total);
  for (Made Run::*kind : {&Run::points, &Run::lines, &Run::labels})
    for (Run& run : runs) std::move((run.*kind).begin(), (run.*kind).end(), std::back_inserter(shapes_));
}

bool KmlPlacemarkDrawing::DrawSome(CanvasModel& canvas, std::size_t count) {
  const std::size_t end = std::min(shapes_.size(), next_ + count);
  for (; next_ < end; ++next_) canvas.AddShape(std::move(shapes_[next_]));
  return next_ < shapes_.size();
}
