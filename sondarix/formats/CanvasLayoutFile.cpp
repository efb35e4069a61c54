// The canvas's layout file members; the format lives in LayoutWriter and
// LayoutReader.
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/LayoutReader.h"
#include "sondarix/formats/LayoutWriter.h"

int TTavmorCanvas::CadLoad(const QString& file, int, int, int keep) {
  return LoadLayoutFile(*this, file, keep, CadFileMessage);
}

bool TTavmorCanvas::CadSave(const QString& file, int) {
  return WriteLayoutFile(*this, file, CadFileMessage);
}
