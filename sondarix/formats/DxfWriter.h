#pragma once
// Writes the canvas as an ASCII DXF of release 12 ("AC1009"), two-dimensional,
// lines ending with CR LF, reals as "%.6f", names and texts in Windows-1254
// (declared by $DWGCODEPAGE). The LAYER table lists the layers that hold
// shapes; the ENTITIES section holds the visible shapes as LINE, CIRCLE,
// POINT, TEXT, ARC and POLYLINE with VERTEX and SEQEND. No colours, widths,
// fonts or blocks. Shapes with a coordinate that is not finite are left out.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/TextFiles.h"
#include "sondarix/canvas/model/TKShapeList.h"

class CanvasModel;
class DxfPairWriter;

// One writing of the canvas, in slices that may run between changes to the
// canvas (the map timer adding track points and redrawing the vessel), all
// on the canvas's thread. The file holds the drawing as it stood when the
// writing began, in drawing order: the header and the layer table are
// written from the canvas as it was then, shapes added since are left out,
// and a shape of the start that leaves the canvas before its turn (the
// vessel's, cleared at every tick) has its entities set down as it leaves
// and written in its place. Only those entities are kept between slices,
// besides the drawing-order key reached, so memory stays flat however large
// the map.
class DxfExport : private TKShapeList::LeaveWatcher {
 public:
  // Writes the header and the layer table; `canvas` and `sink` must outlive it.
  DxfExport(const CanvasModel& canvas, const ByteWriter& sink);
  ~DxfExport();
  DxfExport(const DxfExport&) = delete;
  DxfExport& operator=(const DxfExport&) = delete;

  // Writes up to `count` more of the shapes; false once none remain or the
  // writing cannot go on: the sink refused a piece, or the canvas gave its
  // keys out anew (the map cleared), so that the shapes of the start can no
  // longer be told from the others.
  bool WriteSome(std::size_t count);
  // Shapes passed so far (written or left out), of those at the start.
  long long Done() const { return done_; }
  long long Total() const { return total_; }
  // Writes the end of the file and hands on what is left; false when the
  // sink refused a piece or the writing could not go on to the end.
  bool Finish();

 private:
  void Leaving(const TKShape& shape) override;
  bool KeysHold() const;

  const CanvasModel& canvas_;
  std::unique_ptr<DxfPairWriter> out_;
  std::unordered_map<int32_t, std::string> layerNames_;
  uint64_t generation_;
  uint32_t after_ = 0;  // the key of the last shape passed
  uint32_t last_ = 0;   // the key of the last shape at the start
  // The entities of the shapes of the start that left before their turn, by key.
  std::map<uint32_t, std::string> left_;
  long long done_ = 0, total_ = 0;
  bool broken_ = false;  // the keys were given out anew
};

// Hands the file to `sink` in pieces while walking the drawing; false when
// the sink refused a piece.
bool WriteDxf(const CanvasModel& canvas, const ByteWriter& sink);
// The whole file as one text.
std::string BuildDxfText(const CanvasModel& canvas);

// Calls export.WriteSome until it answers false, at once or spread over
// turns of the event loop.
using DxfExportDriver = std::function<void(DxfExport& writing)>;

// Writes the drawing to `file` as it goes, into a temporary file renamed over
// it, so memory stays flat and a failure leaves an existing file as it was.
// The shapes are written by `drive`, or all at once without it. False when
// nothing was written.
bool WriteDxfFile(const CanvasModel& canvas, const QString& file, const DxfExportDriver& drive = {});
