// The canvas's XYZ member; the reading lives in XyzPointFile.
#include <new>

#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/XyzPointFile.h"

bool TTavmorCanvas::XYZLoad(const QString& file, int32_t layer, double min, double max) {
  try {
    return LoadXyzPoints(*this, file, layer, min, max);
  } catch (const std::bad_alloc&) {
    // A file too large for memory: the shapes added so far stay.
    return false;
  }
}
