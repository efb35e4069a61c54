#pragma once
// Writes the canvas as an ASCII DXF of release 12 ("AC1009"), two-dimensional,
// lines ending with CR LF, reals as "%.6f", names and texts in Windows-1254
// (declared by $DWGCODEPAGE). The LAYER table lists the layers that hold
// shapes; the ENTITIES section holds the visible shapes as LINE, CIRCLE,
// POINT, TEXT, ARC and POLYLINE with VERTEX and SEQEND. No colours, widths,
// fonts or blocks. Shapes with a coordinate that is not finite are left out.
#include <QString>
#include <functional>
#include <string>

#include "platform/TextFiles.h"

#include "sondarix/formats/DxfSnapshot.h"

class CanvasModel;

// Told how many of the shapes are in the file so far, of how many.
using DxfWriteProgress = std::function<void(long long done, long long total)>;

// Hands the file to `sink` in pieces while walking the drawing; false when
// the sink refused a piece.
bool WriteDxf(const DxfSnapshot& drawing, const ByteWriter& sink, const DxfWriteProgress& progress = {});
bool WriteDxf(const CanvasModel& canvas, const ByteWriter& sink);
// The whole file as one text.
std::string BuildDxfText(const CanvasModel& canvas);

// Writes the drawing to `file` as it goes, into a temporary file renamed over
// it, so memory stays flat and a failure leaves an existing file as it was.
// False when nothing was written.
bool WriteDxfFile(const DxfSnapshot& drawing, const QString& file, const DxfWriteProgress& progress = {});
bool WriteDxfFile(const CanvasModel& canvas, const QString& file);
