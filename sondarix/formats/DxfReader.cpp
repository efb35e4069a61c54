#include "sondarix/formats/DxfReader.h"

#include <algorithm>
#include <cmath>

#include "exchange/DxfValues.h"
#include "platform/AvailableMemory.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/formats/DxfText.h"

Q_LOGGING_CATEGORY(lcDxf, "sondarix.dxf", QtInfoMsg)

namespace {

// Shapes between two questions for the free memory: reading /proc/meminfo
// is cheap next to this many shapes.
constexpr int kMemoryCheckStep = 1 << 16;
// Entries or pairs between two progress reports.
constexpr unsigned kTickStep = 1 << 14;

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

bool FiniteGeometry(const TKShape& shape) {
  if (!Finite(shape.MinX, shape.MinY) || !Finite(shape.MaxX, shape.MaxY)) return false;
  // The bounds pass over a NaN vertex after the first: the vertices are looked at themselves.
  if (const auto* polyline = dynamic_cast<const TKPolyline*>(&shape))
    return std::all_of(polyline->Vertices.begin(), polyline->Vertices.end(),
                       [](const QPointF& v) { return Finite(v.x(), v.y()); });
  if (const auto* line = dynamic_cast<const TKLine*>(&shape))
    return Finite(line->X1, line->Y1) && Finite(line->X2, line->Y2);
  return true;
}

TKBlock* FindDxfBlock(const std::vector<std::unique_ptr<TKBlock>>& blocks, const QString& name) {
  for (const auto& block : blocks)
    if (block->Name == name) return block.get();
  return nullptr;
}

DxfReader::DxfReader(const DxfReadStart& start, DxfPairStream& stream, DxfDrawing& drawing,
                     DxfLoadLimits limits)
    : stream_(stream),
      drawing_(drawing),
      earlierBlocks_(start.earlierBlocks),
      layerId_(start.layerId),
      layerRecord_(start.layer),
      limits_(std::move(limits)) {
  if (!limits_.availableMemory) limits_.availableMemory = AvailableMemoryBytes;
}

void DxfReader::ReportTo(Progress progress, long long fileSize) {
  progress_ = std::move(progress);
  fileSize_ = fileSize;
}

void DxfReader::Tick() {
  if (!progress_ || ++ticks_ % kTickStep != 0) return;
  // The passes before the entities read the front of the file at most once
  // each: together they count as one reading, so the bar never goes back.
  const long long at = std::min<long long>(stream_.Offset(), fileSize_);
  reported_ = entityPass_ ? fileSize_ + at : std::max(reported_, at);
  progress_(reported_, 2 * fileSize_);
}

bool DxfReader::NextEntry() {
  return ReadPairs([](int32_t, std::string_view) {});
}

bool DxfReader::ScanForSection(std::string_view name) {
  bool afterSection = false;
  while (stream_.NextPair(pair_)) {
    Tick();
    if (afterSection && !pair_.start && pair_.value == name) return true;
    afterSection = pair_.start && pair_.value == "SECTION";
  }
  return false;
}

bool DxfReader::Read() {
  stream_.Rewind();
  if (!ScanForSection("ENTITIES")) return false;
  layer_ = layerRecord_ ? &*layerRecord_ : nullptr;
  stream_.Rewind();
  ReadLayerTable();
  stream_.Rewind();
  ReadBlocks();
  // Without blocks nothing expands: each entity adds one shape at most.
  if (!drawing_.blocks.empty() || !earlierBlocks_.empty()) {
    stream_.Rewind();
    CheckInsertExpansion();
  }
  stream_.Rewind();
  entityPass_ = true;
  ReadEntities();
  return true;
}

void DxfReader::CheckInsertExpansion() {
  if (!ScanForSection("ENTITIES")) return;
  int64_t lines = 0;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") {
    Tick();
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
  while (more && type_ != "ENDSEC") {
    Tick();
    more = type_ == "LAYER" ? LayerEntry() : NextEntry();
  }
}

// Every named layer entry with a colour sets the DXF layer's pen; the last wins.
bool DxfReader::LayerEntry() {
  std::string name;
  int32_t colorIndex = 7;
  const bool more = ReadGroups({}, colorIndex, [&](int32_t code, std::string_view value) {
    if (code == 2) name.assign(value);
  });
  const TColor color = AciToColor(colorIndex);
  if (!name.empty() && color != -1 && layerId_ >= 0 && layerRecord_) {
    layerRecord_->PenColor = color;
    drawing_.layerPen = color;
  }
  return more;
}

void DxfReader::ReadBlocks() {
  if (!ScanForSection("BLOCKS")) return;
  std::unique_ptr<TKBlock> open;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") {
    Tick();
    if (type_ == "BLOCK") {
      // A block still open here had no ENDBLK: it is dropped.
      open = std::make_unique<TKBlock>();
      more = BlockHeader(*open);
      // Without a base point its lines have no place: the block is left out whole.
      if (SkipUnreadable()) open.reset();
    } else if (type_ == "ENDBLK") {
      if (open) drawing_.blocks.push_back(std::move(open));
      more = NextEntry();
    } else if (type_ == "LINE" && open) {
      more = BlockLine(*open);
    } else {
      more = NextEntry();
    }
  }
}

bool DxfReader::BlockHeader(TKBlock& block) {
  unreadable_ = false;
  int32_t color = -1;
  return ReadGroups({{10, block.BaseX}, {20, block.BaseY}}, color,
                    [&](int32_t code, std::string_view value) {
                      if (code == 2) block.Name = DecodeDxfName(value);
                    });
}

// The colour and layer of a line in a block are not kept.
bool DxfReader::BlockLine(TKBlock& block) {
  unreadable_ = false;
  auto line = std::make_unique<TKLine>();
  int32_t color = -1;
  const bool more =
      ReadGroups({{10, line->X1}, {20, line->Y1}, {11, line->X2}, {21, line->Y2}}, color);
  if (SkipUnreadable()) return more;
  line->UpdateBounds();
  block.Shapes.push_back(std::move(line));
  return more;
}

void DxfReader::ReadEntities() {
  if (!ScanForSection("ENTITIES")) return;
  bool more = NextEntry();
  while (more && type_ != "ENDSEC") {
    Tick();
    more = Entity();
  }
}

bool DxfReader::Entity() {
  unreadable_ = false;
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

const TKBlock* DxfReader::FindBlock(const QString& name) const {
  const TKBlock* own = FindDxfBlock(drawing_.blocks, name);
  return own ? own : FindDxfBlock(earlierBlocks_, name);
}

TColor DxfReader::PenColor(int32_t colorIndex) const {
  const TColor color = colorIndex >= 0 ? AciToColor(colorIndex) : -1;
  if (color != -1) return color;
  return layer_ ? layer_->PenColor : clBlack;
}

int32_t DxfReader::LayerPenWidth() const { return layer_ ? layer_->PenWidth : 1; }

bool DxfReader::SkipUnreadable() {
  if (unreadable_) ++drawing_.entitiesSkipped;
  return unreadable_;
}

void DxfReader::Add(std::unique_ptr<TKShape> shape, TColor pen, int32_t penWidth) {
  if (!FiniteGeometry(*shape)) unreadable_ = true;
  if (SkipUnreadable()) return;
  shape->LayerId = layerId_;
  shape->PenColor = pen;
  shape->PenWidth = penWidth;
  Count();
  drawing_.shapes.push_back(std::move(shape));
}
