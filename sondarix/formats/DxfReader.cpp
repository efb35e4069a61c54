#include "sondarix/formats/DxfReader.h"

#include <fcntl.h>

#include <QFile>
#include <QFileInfo>
#include <new>

#include "exchange/DxfValues.h"
#include "platform/AvailableMemory.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfText.h"

Q_LOGGING_CATEGORY(lcDxf, "sondarix.dxf", QtInfoMsg)

namespace {

// Shapes between two questions for the free memory: reading /proc/meminfo
// is cheap next to this many shapes.
constexpr int kMemoryCheckStep = 1 << 16;

// The first block of `blocks` from index `from` up to `to` with this name, or null.
TKBlock* FirstNamed(const std::vector<std::unique_ptr<TKBlock>>& blocks, std::size_t from,
                    std::size_t to, const QString& name) {
  for (std::size_t i = from; i < to && i < blocks.size(); ++i)
    if (blocks[i]->Name == name) return blocks[i].get();
  return nullptr;
}

}  // namespace

TKBlock* FindDxfBlock(const std::vector<std::unique_ptr<TKBlock>>& blocks, const QString& name) {
  return FirstNamed(blocks, 0, blocks.size(), name);
}

DxfReader::DxfReader(CanvasModel& canvas, DxfPairStream& stream, DxfLoadLimits limits)
    : canvas_(canvas), stream_(stream), layerId_(canvas.CurrentDxfLayer), limits_(std::move(limits)) {
  if (!limits_.availableMemory) limits_.availableMemory = AvailableMemoryBytes;
}

bool DxfReader::NextEntry() {
  return ReadPairs([](int32_t, std::string_view) {});
}

bool DxfReader::ScanForSection(std::string_view name) {
  bool afterSection = false;
  while (stream_.NextPair(pair_)) {
    if (afterSection && !pair_.start && pair_.value == name) return true;
    afterSection = pair_.start && pair_.value == "SECTION";
  }
  return false;
}

bool DxfReader::Read() {
  stream_.Rewind();
  if (!ScanForSection("ENTITIES")) return false;
  layer_ = canvas_.FindLayer(layerId_);
  stream_.Rewind();
  ReadLayerTable();
  stream_.Rewind();
  ReadBlocks();
  // Without blocks nothing expands: each entity adds one shape at most.
  if (!canvas_.Blocks.empty()) {
    stream_.Rewind();
    CheckInsertExpansion();
  }
  stream_.Rewind();
  ReadEntities();
  return true;
}

void DxfReader::CheckInsertExpansion() {
  if (!ScanForSection("ENTITIES")) return;
  int64_t lines = 0;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") {
    if (type_ != "INSERT") {
      more = NextEntry();
      continue;
    }
    std::string name;
    more = ReadPairs([&](int32_t code, std::string_view value) {
      if (code == 2) name.assign(value);
    });
    if (const TKBlock* block = FindBlock(DecodeDxfName(name))) lines += static_cast<int64_t>(block->Shapes.size());
    if (lines > limits_.maxShapes)
      throw DxfLimitError("its block inserts would add more than " + std::to_string(limits_.maxShapes) +
                          " lines to the map");
  }
  const uint64_t needed = static_cast<uint64_t>(lines) * DxfLoadLimits::kBytesPerShape;
  if (lines > 0 && needed + DxfLoadLimits::kReserveBytes > limits_.availableMemory())
    throw DxfLimitError("its block inserts would add " + std::to_string(lines) + " lines, " +
                        std::to_string(needed >> 20) + " MB, more than the free memory allows");
}

void DxfReader::Count() {
  if (added_ >= limits_.maxShapes)
    throw DxfLimitError("it would add more than " + std::to_string(limits_.maxShapes) + " shapes to the map");
  if (added_ % kMemoryCheckStep == 0 && limits_.availableMemory() < DxfLoadLimits::kReserveBytes)
    throw DxfLimitError("the free memory ran low after " + std::to_string(added_) + " shapes");
  ++added_;
}

void DxfReader::ReadLayerTable() {
  if (!ScanForSection("TABLES")) return;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") more = type_ == "LAYER" ? LayerEntry() : NextEntry();
}

// Every named layer entry with a colour sets the DXF layer's pen; the last wins.
bool DxfReader::LayerEntry() {
  std::string name;
  int32_t colorIndex = 7;
  const bool more = ReadGroups({}, colorIndex, [&](int32_t code, std::string_view value) {
    if (code == 2) name.assign(value);
  });
  const TColor color = AciToColor(colorIndex);
  if (!name.empty() && color != -1 && layerId_ >= 0) {
    if (TKLayer* layer = canvas_.FindLayer(layerId_)) layer->PenColor = color;
  }
  return more;
}

void DxfReader::ReadBlocks() {
  if (!ScanForSection("BLOCKS")) return;
  firstOwnBlock_ = canvas_.Blocks.size();
  std::unique_ptr<TKBlock> open;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") {
    if (type_ == "BLOCK") {
      // A block still open here had no ENDBLK: it is dropped.
      open = std::make_unique<TKBlock>();
      more = BlockHeader(*open);
    } else if (type_ == "ENDBLK") {
      if (open) canvas_.Blocks.push_back(std::move(open));
      more = NextEntry();
    } else if (type_ == "LINE" && open) {
      more = BlockLine(*open);
    } else {
      more = NextEntry();
    }
  }
}

bool DxfReader::BlockHeader(TKBlock& block) {
  int32_t color = -1;
  return ReadGroups({{10, block.BaseX}, {20, block.BaseY}}, color,
                    [&](int32_t code, std::string_view value) {
                      if (code == 2) block.Name = DecodeDxfName(value);
                    });
}

// The colour and layer of a line in a block are not kept.
bool DxfReader::BlockLine(TKBlock& block) {
  auto line = std::make_unique<TKLine>();
  int32_t color = -1;
  const bool more =
      ReadGroups({{10, line->X1}, {20, line->Y1}, {11, line->X2}, {21, line->Y2}}, color);
  line->UpdateBounds();
  block.Shapes.push_back(std::move(line));
  return more;
}

void DxfReader::ReadEntities() {
  if (!ScanForSection("ENTITIES")) return;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") more = Entity();
}

bool DxfReader::Entity() {
  if (type_ == "LINE") return Line();
  if (type_ == "CIRCLE") return Circle();
  if (type_ == "ARC") return Arc();
  if (type_ == "ELLIPSE") return Ellipse();
  if (type_ == "SOLID" || type_ == "TRACE") return Solid();
  if (type_ == "POINT") return Point();
  if (type_ == "SPLINE") return Spline();
  if (type_ == "TEXT") return Text(false);
  if (type_ == "MTEXT") return Text(true);
  if (type_ == "LWPOLYLINE") return LwPolyline();
  if (type_ == "POLYLINE") return Polyline();
  if (type_ == "INSERT") return Insert();
  return NextEntry();
}

TKBlock* DxfReader::FindBlock(const QString& name) const {
  const auto& blocks = canvas_.Blocks;
  TKBlock* own = FirstNamed(blocks, firstOwnBlock_, blocks.size(), name);
  return own ? own : FirstNamed(blocks, 0, firstOwnBlock_, name);
}

TColor DxfReader::PenColor(int32_t colorIndex) const {
  const TColor color = colorIndex >= 0 ? AciToColor(colorIndex) : -1;
  if (color != -1) return color;
  return layer_ ? layer_->PenColor : clBlack;
}

int32_t DxfReader::LayerPenWidth() const { return layer_ ? layer_->PenWidth : 1; }

void DxfReader::Add(std::unique_ptr<TKShape> shape, TColor pen, int32_t penWidth) {
  shape->LayerId = layerId_;
  shape->Id = canvas_.NextShapeId++;
  shape->PenColor = pen;
  shape->PenWidth = penWidth;
  Count();
  canvas_.AppendShape(std::move(shape));
}

QString DxfLayerName(const QString& file) {
  return QStringLiteral("_dxf_") + QFileInfo(file).fileName();
}

DxfLoadResult LoadDxfFile(CanvasModel& canvas, const QString& file, const DxfLoadLimits& limits) {
  DxfLoadResult result;
  const QByteArray path = QFile::encodeName(file);
  if (file.isEmpty() || !Paths::FileExists(path.toStdString())) return result;
  // Opened before the layer is touched: a file that cannot be read leaves the map as it was.
  FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    result.message = QStringLiteral("DXF load failed: cannot open ") + file;
    return result;
  }
  const QString layerName = DxfLayerName(file);
  if (const int32_t existing = canvas.LayerFindByName(layerName); existing >= 0)
    canvas.CadClearShapes(existing);
  canvas.CurrentDxfLayer = canvas.LayerOpen(layerName);
  if (TKLayer* layer = canvas.FindLayer(canvas.CurrentDxfLayer)) {
    layer->Visible = true;
    layer->Locked = true;
  }

  const std::size_t blocksBefore = canvas.Blocks.size();
  DxfPairStream stream(fd.get());
  DxfReader reader(canvas, stream, limits);
  try {
    if (!reader.Read()) {
      result.message = QStringLiteral("DXF load failed: ENTITIES section not found");
      return result;
    }
  } catch (const DxfStreamError& e) {
    result.message =
        QStringLiteral("DXF load failed: %1: %2").arg(file, QString::fromUtf8(e.what()));
    canvas.Refresh();
    return result;
  } catch (const DxfLimitError& e) {
    // The layer was emptied for this load: what is on it now is this load's.
    canvas.CadClearShapes(canvas.CurrentDxfLayer);
    canvas.Blocks.resize(blocksBefore);
    result.message = QStringLiteral("DXF load stopped: %1: %2. Nothing of the drawing was added.")
                         .arg(file, QString::fromUtf8(e.what()));
    return result;
  } catch (const std::bad_alloc&) {
    result.message = QStringLiteral("DXF load failed: not enough memory for ") + file;
    canvas.Refresh();
    return result;
  }
  canvas.WorldExtents();
  canvas.Dirty = true;
  result.loaded = reader.ShapesAdded() > 0;
  return result;
}
