#pragma once
// One load of a DXF file onto the canvas, in steps, so that the reading can
// run on a worker thread and the canvas be filled on the window thread a
// slice at a time: Begin and PlaceSome and Finish on the window thread, Read
// in between on any thread. LoadDxfFile runs the same steps in one go.
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "sondarix/formats/DxfDrawing.h"
#include "sondarix/formats/DxfReader.h"

class CanvasModel;
class FileDescriptor;

struct DxfLoadResult {
  bool loaded = false;  // at least one shape was added
  QString message;      // for the user; empty when there is nothing to say
};

// The DXF layer's name: "_dxf_" and the file's name with its extension.
QString DxfLayerName(const QString& file);

class DxfLoad {
 public:
  explicit DxfLoad(const QString& file, DxfLoadLimits limits = {});
  ~DxfLoad();
  DxfLoad(const DxfLoad&) = delete;
  DxfLoad& operator=(const DxfLoad&) = delete;

  // Window thread. No file changes nothing; otherwise the file is opened, the
  // layer "_dxf_<name>" is emptied (or made), made current, visible and
  // locked, and becomes CurrentDxfLayer, and what the reader needs of the
  // canvas is copied. False when there is nothing to read.
  bool Begin(CanvasModel& canvas);
  // Any thread, once after Begin answered true: reads the drawing without
  // touching the canvas. `progress` hears how far it has come.
  void Read(const DxfReader::Progress& progress = {});
  // Window thread, after Read: puts up to `count` more shapes of the drawing
  // on the canvas (the layer colour and the blocks come with the first);
  // false once everything is there.
  bool PlaceSome(CanvasModel& canvas, std::size_t count);
  std::size_t Placed() const { return placed_; }
  std::size_t Total() const { return drawing_.shapes.size(); }
  // Window thread, at the end: a drawing read whole fits the world window to
  // the visible shapes, with a message that counts the entities left out for
  // values that are not finite, if any. A file without ENTITIES, a damaged
  // file or one that cannot be opened gives a message, and what was read
  // before the damage stays; a drawing that passes the limits gives one too,
  // and nothing of it is added.
  DxfLoadResult Finish(CanvasModel& canvas);

 private:
  enum class Outcome { kNothing, kCannotOpen, kNoEntities, kRead, kDamaged, kPastLimits, kNoMemory };

  QString file_;
  DxfLoadLimits limits_;
  std::unique_ptr<FileDescriptor> fd_;
  DxfReadStart start_;
  DxfDrawing drawing_;
  Outcome outcome_ = Outcome::kNothing;
  std::string error_;  // what stopped the reading
  bool begunPlacing_ = false;
  std::size_t placed_ = 0;
  int32_t layer_ = 0;
};

// The whole load of `file`, all on the calling thread.
DxfLoadResult LoadDxfFile(CanvasModel& canvas, const QString& file, const DxfLoadLimits& limits = {});
