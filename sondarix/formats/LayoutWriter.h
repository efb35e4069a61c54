#pragma once
// Writes the canvas's layers and shapes as a layout file: the magic "VXN1"
// followed by one zlib stream of keyword lines, one line per layer or shape
// (a polyline adds its vertex lines), made as LayoutSnapshot describes.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/DateTime.h"
#include "sondarix/formats/LayoutSnapshot.h"

class CanvasModel;

// The layout text of `canvas`, stamped with the local time `created`.
std::string BuildLayoutText(const CanvasModel& canvas, TDateTime created);

// What a layout file written now keeps of `canvas`; null with `error` set for
// `file` when memory ran out.
std::unique_ptr<const LayoutSnapshot> TakeLayoutSnapshot(const CanvasModel& canvas, const QString& file,
                                                         QString& error);

// Told how many of the text's pieces are in the file so far, of how many.
using LayoutWriteProgress = std::function<void(long long done, long long total)>;

// Writes `snapshot` to `file` through a temporary file that is renamed over it
// only when complete, so a failure or a crash leaves the previous layout as it
// was. The text is made on worker threads while this thread compresses it
// and writes it: a save takes about what compressing the text takes. False
// with `error` set when nothing was written.
bool WriteLayoutSnapshot(const LayoutSnapshot& snapshot, const QString& file, QString& error,
                         const LayoutWriteProgress& progress = {});

// The snapshot of `canvas` taken now, written to `file`.
bool WriteLayoutFile(const CanvasModel& canvas, const QString& file, QString& error);
