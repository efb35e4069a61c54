// The canvas's XYZ member; the reading lives in XyzPointFile.
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/XyzPointFile.h"

bool TTavmorCanvas::XYZLoad(const QString& file, int32_t layer, double min, double max) {
  return LoadXyzPoints(*this, file, layer, min, max);
}
