#include "sondarix/formats/DxfLoad.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "sondarix/canvas/model/CanvasModel.h"

namespace {

QString Counted(std::size_t count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace

QString DxfLayerName(const QString& file) {
  return QStringLiteral("_dxf_") + QFileInfo(file).fileName();
}

DxfLoad::DxfLoad(const QString& file, DxfLoadLimits limits) : file_(file), limits_(std::move(limits)) {}

DxfLoad::~DxfLoad() = default;

bool DxfLoad::Begin(CanvasModel& canvas) {
  const QByteArray path = QFile::encodeName(file_);
  if (file_.isEmpty() || !Paths::FileExists(path.toStdString())) return false;
  // Opened before the layer is touched: a file that cannot be read leaves the map as it was.
  fd_ = std::make_unique<FileDescriptor>(::open(path.constData(), O_RDONLY | O_CLOEXEC));
  if (!fd_->valid()) {
    outcome_ = Outcome::kCannotOpen;
    return false;
  }
  const QString layerName = DxfLayerName(file_);
  if (const int32_t existing = canvas.LayerFindByName(layerName); existing >= 0)
    canvas.CadClearShapes(existing);
  canvas.CurrentDxfLayer = canvas.LayerOpen(layerName);
  layer_ = canvas.CurrentDxfLayer;
  if (TKLayer* layer = canvas.FindLayer(layer_)) {
    layer->Visible = true;
    layer->Locked = true;
    start_.layer = *layer;
  }
  start_.layerId = layer_;
  // Block lines are all the inserts of this file may take from earlier loads.
  for (const auto& block : canvas.Blocks) {
    auto copy = std::make_unique<TKBlock>();
    copy->Name = block->Name;
    copy->BaseX = block->BaseX;
    copy->BaseY = block->BaseY;
    for (const auto& shape : block->Shapes)
      if (const auto* line = dynamic_cast<const TKLine*>(shape.get()))
        copy->Shapes.push_back(std::make_unique<TKLine>(*line));
    start_.earlierBlocks.push_back(std::move(copy));
  }
  outcome_ = Outcome::kRead;
  return true;
}

void DxfLoad::Read(const DxfReader::Progress& progress) {
  if (outcome_ != Outcome::kRead) return;
  struct stat info {};
  const long long size = ::fstat(fd_->get(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
  try {
    // Lines end at CR, LF or CR LF, as Geodarix reads the same drawing.
    DxfPairStream stream(fd_->get(), DxfLineEnds::kAnyBreak);
    DxfReader reader(start_, stream, drawing_, limits_);
    if (progress) reader.ReportTo(progress, size);
    if (!reader.Read()) outcome_ = Outcome::kNoEntities;
  } catch (const DxfStreamError& e) {
    outcome_ = Outcome::kDamaged;
    error_ = e.what();
  } catch (const DxfLimitError& e) {
    outcome_ = Outcome::kPastLimits;
    error_ = e.what();
  } catch (const std::bad_alloc&) {
    outcome_ = Outcome::kNoMemory;
  }
  fd_.reset();
  start_.earlierBlocks.clear();
}

bool DxfLoad::PlaceSome(CanvasModel& canvas, std::size_t count) {
  // A drawing past the limits is not added at all; one cut short by damage
  // keeps what was read before it.
  if (outcome_ != Outcome::kRead && outcome_ != Outcome::kDamaged && outcome_ != Outcome::kNoMemory) return false;
  try {
    if (!begunPlacing_) {
      begunPlacing_ = true;
      if (drawing_.layerPen) {
        if (TKLayer* layer = canvas.FindLayer(layer_)) layer->PenColor = *drawing_.layerPen;
      }
      for (auto& block : drawing_.blocks) canvas.Blocks.push_back(std::move(block));
      drawing_.blocks.clear();
    }
    const std::size_t end = std::min(drawing_.shapes.size(), placed_ + count);
    for (; placed_ < end; ++placed_) {
      std::unique_ptr<TKShape>& shape = drawing_.shapes[placed_];
      // A POINT takes the layer's pen as the canvas draws it.
      if (shape->TypeCode == stPoint) {
        const auto& point = static_cast<const TKPoint&>(*shape);
        canvas.DrawPoint(point.X, point.Y, point.LayerId);
        shape.reset();
        continue;
      }
      shape->Id = canvas.NextShapeId++;
      canvas.AppendShape(std::move(shape));
    }
  } catch (const std::bad_alloc&) {
    outcome_ = Outcome::kNoMemory;
    return false;
  }
  return placed_ < drawing_.shapes.size();
}

DxfLoadResult DxfLoad::Finish(CanvasModel& canvas) {
  DxfLoadResult result;
  switch (outcome_) {
    case Outcome::kNothing:
      break;
    case Outcome::kCannotOpen:
      result.message = QStringLiteral("DXF load failed: cannot open ") + file_;
      break;
    case Outcome::kNoEntities:
      result.message = QStringLiteral("DXF load failed: ENTITIES section not found");
      break;
    case Outcome::kDamaged:
      result.message = QStringLiteral("DXF load failed: %1: %2").arg(file_, QString::fromUtf8(error_));
      canvas.Refresh();
      break;
    case Outcome::kPastLimits:
      // The layer was emptied for this load and nothing of it was placed.
      canvas.CadClearShapes(canvas.CurrentDxfLayer);
      result.message = QStringLiteral("DXF load stopped: %1: %2. Nothing of the drawing was added.")
                           .arg(file_, QString::fromUtf8(error_));
      break;
    case Outcome::kNoMemory:
      result.message = QStringLiteral("DXF load failed: not enough memory for ") + file_;
      canvas.Refresh();
      break;
    case Outcome::kRead:
      canvas.WorldExtents();
      canvas.Dirty = true;
      result.loaded = placed_ > 0;
      // Entities left out are counted, never dropped without a word.
      if (const int skipped = drawing_.entitiesSkipped; skipped > 0)
        result.message = QStringLiteral("Imported %1 from %2; %3 could not be read and %4 skipped.")
                             .arg(Counted(placed_, "shape", "shapes"), file_, Counted(skipped, "entity", "entities"),
                                  skipped == 1 ? "was" : "were");
      break;
  }
  return result;
}

DxfLoadResult LoadDxfFile(CanvasModel& canvas, const QString& file, const DxfLoadLimits& limits) {
  DxfLoad load(file, limits);
  if (load.Begin(canvas)) {
    load.Read();
    while (load.PlaceSome(canvas, std::size_t{1} << 16)) {
    }
  }
  return load.Finish(canvas);
}
