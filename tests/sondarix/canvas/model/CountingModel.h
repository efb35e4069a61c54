#pragma once
// A canvas model that counts its repaint requests instead of painting.
#include <cstdint>
#include <vector>

#include "sondarix/canvas/model/CanvasModel.h"

class CountingModel : public CanvasModel {
 public:
  int Invalidations = 0;
  int Repaints = 0;

  // Clears Dirty and the counters, so a test sees only what follows.
  void Settle() {
    Dirty = false;
    Invalidations = Repaints = 0;
  }

 protected:
  void InvalidateView() override { ++Invalidations; }
  void RepaintView() override { ++Repaints; }
};

// The ids of the model's shapes in drawing order.
inline std::vector<int32_t> Ids(const CanvasModel& m) {
  std::vector<int32_t> ids;
  for (const auto& s : m.Shapes) ids.push_back(s->Id);
  return ids;
}
