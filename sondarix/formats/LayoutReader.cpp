#include "sondarix/formats/LayoutReader.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutFields.h"
#include "sondarix/formats/LayoutSource.h"

namespace {

QString FromFileText(std::string_view bytes) { return QString::fromStdString(Cp1254ToUtf8(bytes)); }

// Lines cut at LF; a CR before it stays part of its line. The text after the
// last LF is a line too.
std::vector<std::string_view> SplitAtLineFeeds(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Pen of the shapes the reader builds itself: the file's colour and width
// when the colour is not 0, else black of width 1.
void FilePenUnlessBlack(TKShape& s, int32_t colour, int32_t width) {
  if (colour == 0) return;
  s.PenColor = colour;
  s.PenWidth = width;
}

}  // namespace

LayoutReader::LayoutReader(CanvasModel& canvas) : canvas_(canvas) {}

void LayoutReader::ClearCanvas() {
  canvas_.CadClearShapes(-1);
  canvas_.Layers.clear();
  canvas_.NextLayerId = 0;
  canvas_.LayerOpen(QStringLiteral("Default"));
}

void LayoutReader::Apply(std::string_view text, int keep) {
  lines_ = SplitAtLineFeeds(text);
  if (keep == 0) ClearCanvas();
  layerMap_.clear();
  layerMap_[0] = 0;
  next_ = 0;
  while (next_ < lines_.size()) {
    const std::string_view line = lines_[next_++];
    if (line.empty() || line.front() == '#') continue;
    ApplyLine(line);
  }
  lines_.clear();
  canvas_.Refresh();
}

int32_t LayoutReader::MappedLayer(int32_t fileLayer) const {
  const auto found = layerMap_.find(fileLayer);
  return found == layerMap_.end() ? fileLayer : found->second;
}

void LayoutReader::ApplyLine(std::string_view line) {
  LayoutFields fields(line);
  const std::string_view keyword = fields.Word();
  if (keyword == "LAYER")
    Layer(fields);
  else if (keyword == "WORLD")
    World(fields);
  else if (keyword == "LINE")
    Line(fields);
  else if (keyword == "CIRCLE")
    Circle(fields);
  else if (keyword == "POINT")
    Point(fields);
  else if (keyword == "TEXT")
    Text(fields);
  else if (keyword == "POLYLINE" || keyword == "POLYGON" || keyword == "SPLINE" ||
           keyword == "ARC3P")
    Polyline(fields, keyword);
  else if (keyword == "RECTANGLE")
    Rectangle(fields);
  else if (keyword == "ELLIPSE")
    Ellipse(fields);
  else if (keyword == "ARC")
    Arc(fields);
}

void LayoutReader::Layer(LayoutFields& fields) {
  int32_t id = 0;
  if (!fields.Int(id)) return;
  std::string_view name = fields.Rest();
  if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  layerMap_[id] = canvas_.LayerOpen(FromFileText(name));
}

void LayoutReader::World(LayoutFields& fields) {
  // Each edge read replaces its value; the ones after a missing field stay.
  fields.Real(canvas_.WorldLeft);
  fields.Real(canvas_.WorldRight);
  fields.Real(canvas_.WorldBottom);
  fields.Real(canvas_.WorldTop);
}

void LayoutReader::Line(LayoutFields& fields) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t layer = 0, colour = 0, width = 1;
  fields.Real(x1), fields.Real(y1), fields.Real(x2), fields.Real(y2), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width);
  const int32_t id = canvas_.DrawLine(x1, y1, x2, y2, MappedLayer(layer));
  // Colour 0 keeps the layer's pen, width included.
  if (colour != 0) {
    canvas_.SetShapePenFg(id, colour);
    canvas_.SetShapePenWidth(id, width);
  }
}

void LayoutReader::Circle(LayoutFields& fields) {
  double cx = 0, cy = 0, radius = 0;
  int32_t layer = 0, colour = 0, width = 1;
  fields.Real(cx), fields.Real(cy), fields.Real(radius), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width);
  const int32_t id = canvas_.DrawCircle(cx, cy, radius, MappedLayer(layer));
  if (colour != 0) {
    canvas_.SetShapePenFg(id, colour);
    canvas_.SetShapePenWidth(id, width);
  }
}

void LayoutReader::Point(LayoutFields& fields) {
  auto p = std::make_unique<TKPoint>();
  int32_t layer = 0, colour = 0, width = 1;
  fields.Real(p->X), fields.Real(p->Y), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width), fields.Real(p->Z);
  p->PointSize = 3;
  p->LayerId = MappedLayer(layer);
  p->UpdateBounds();
  p->Id = canvas_.NextShapeId++;
  // A point takes the file's pen whatever it is, black included.
  p->PenColor = colour;
  p->PenWidth = width;
  canvas_.AppendShape(std::move(p));
}

void LayoutReader::Text(LayoutFields& fields) {
  double x = 0, y = 0, height = 10, angle = 0;
  int32_t layer = 0, font = 0, colour = 0, bold = 0, italic = 0;
  fields.Real(x), fields.Real(y), fields.Int(layer), fields.Int(font);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Real(height), fields.Real(angle), fields.Int(bold), fields.Int(italic);
  const std::string_view fontName = fields.Word();
  std::string_view content;
  if (!fields.Failed()) {
    content = fields.Rest();
    if (!content.empty() && content.front() == ' ') content.remove_prefix(1);
  }
  const int32_t id = canvas_.TextAdd(MappedLayer(layer), FromFileText(content), x, y, font);
  if (colour != 0) canvas_.SetShapePenFg(id, colour);
  TKShape* shape = canvas_.FindShape(id);
  auto* text = shape && shape->TypeCode == stText ? dynamic_cast<TKText*>(shape) : nullptr;
  if (!text) return;
  text->Height = height;
  text->Angle = angle;
  text->Bold = bold != 0;
  text->Italic = italic != 0;
  // "0" (or nothing) keeps the name the font table gave.
  if (!fontName.empty() && fontName != "0") text->FontName = FromFileText(fontName);
}

void LayoutReader::Polyline(LayoutFields& fields, std::string_view keyword) {
  int32_t layer = 0, count = 0, colour = 0, width = 1;
  fields.Int(layer), fields.Int(count);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width);
  auto p = std::make_unique<TKPolyline>();
  p->Closed = keyword == "POLYGON";
  p->TypeCode = p->Closed ? stPolygon : stPolyline;
  if (keyword == "SPLINE") p->TypeCode = stSpline;
  if (keyword == "ARC3P") p->TypeCode = stArc;
  p->LayerId = MappedLayer(layer);
  FilePenUnlessBlack(*p, colour, width);
  // The count may promise more lines than the text still has.
  const std::size_t available = lines_.size() - next_;
  const std::size_t take =
      count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), available);
  p->Vertices.reserve(take);
  for (std::size_t i = 0; i < take; ++i) {
    LayoutFields vertex(lines_[next_++]);
    double x = 0, y = 0;
    // A vertex line without two numbers adds no vertex: an invented (0, 0)
    // would draw a stroke to the grid origin.
    vertex.Real(x), vertex.Real(y);
    if (!vertex.Failed()) p->Vertices.emplace_back(x, y);
  }
  // Bounds once for all vertices, not per vertex as AddPoint does.
  p->UpdateBounds();
  p->Id = canvas_.NextShapeId++;
  canvas_.AppendShape(std::move(p));
}

void LayoutReader::Rectangle(LayoutFields& fields) {
  auto r = std::make_unique<TKRectangle>();
  int32_t layer = 0, colour = 0, width = 1, brushColour = 0, brushStyle = 0;
  fields.Real(r->X1), fields.Real(r->Y1), fields.Real(r->X2), fields.Real(r->Y2), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width), fields.Int(brushColour), fields.Int(brushStyle);
  fields.Real(r->ExtraValue);
  r->Rounded = false;
  r->CornerRadius = 10;
  r->LayerId = MappedLayer(layer);
  r->UpdateBounds();
  r->Id = canvas_.NextShapeId++;
  r->PenColor = colour;
  r->PenWidth = width;
  r->BrushColor = brushColour;
  r->BrushStyle = static_cast<uint8_t>(brushStyle & 0xFF);
  canvas_.AppendShape(std::move(r));
}

void LayoutReader::Ellipse(LayoutFields& fields) {
  auto e = std::make_unique<TKEllipse>();
  int32_t layer = 0, colour = 0, width = 1;
  fields.Real(e->X1), fields.Real(e->Y1), fields.Real(e->X2), fields.Real(e->Y2), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width);
  e->LayerId = MappedLayer(layer);
  e->UpdateBounds();
  e->Id = canvas_.NextShapeId++;
  FilePenUnlessBlack(*e, colour, width);
  canvas_.AppendShape(std::move(e));
}

void LayoutReader::Arc(LayoutFields& fields) {
  auto a = std::make_unique<TKArc>();
  int32_t layer = 0, colour = 0, width = 1;
  fields.Real(a->X1), fields.Real(a->Y1), fields.Real(a->X2), fields.Real(a->Y2);
  fields.Real(a->X3), fields.Real(a->Y3), fields.Int(layer);
  if (fields.Failed()) return;
  fields.Int(colour), fields.Int(width);
  a->LayerId = MappedLayer(layer);
  a->UpdateBounds();
  a->Id = canvas_.NextShapeId++;
  FilePenUnlessBlack(*a, colour, width);
  canvas_.AppendShape(std::move(a));
}

LayoutLoadResult LoadLayoutFile(CanvasModel& canvas, const QString& file, int keep,
                                QString& message) {
  message.clear();
  try {
    const LayoutSource source = ReadLayoutSource(file);
    message = source.error;
    if (source.state == LayoutSource::State::Failed) return LayoutLoadFailed;
    LayoutReader(canvas).Apply(source.text, keep);
    return source.state == LayoutSource::State::Truncated ? LayoutLoadPartial : LayoutLoadComplete;
  } catch (const std::bad_alloc&) {
    message = QStringLiteral("Not enough memory to load the layout file %1.").arg(file);
    return LayoutLoadFailed;
  }
}
