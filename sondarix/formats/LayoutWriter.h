#pragma once
// Writes the canvas's layers and shapes as a layout file: the magic "VXN1"
// followed by one zlib stream of keyword lines, one line per layer or shape
// (a polyline adds its vertex lines), 8-bit Windows-1254 text ending its
// lines with LF, reals as "%.6f".
#include <QString>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

class CanvasModel;

// The layout text of `canvas`, stamped with the local time `created`.
// Line breaks inside names and texts become blanks, so a record stays one
// line; a font name that is empty or holds white space is written "0", which
// the reader takes as "the font table's name".
std::string BuildLayoutText(const CanvasModel& canvas, TDateTime created);

// The magic followed by the compressed text.
std::string LayoutFileBytes(std::string_view text);

// Writes the layout of `canvas` to `file` through a temporary file that is
// renamed over it only when complete, so a failure or a crash leaves the
// previous layout as it was. False with `error` set when nothing was written.
bool WriteLayoutFile(const CanvasModel& canvas, const QString& file, QString& error);
