#pragma once
// A canvas model that counts its repaint requests instead of painting.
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
