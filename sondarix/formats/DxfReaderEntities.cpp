// The entity handlers of the DXF reader. Each reads its entity's pairs up to
// the next entry (whose type it leaves in type_), then makes its shapes.
// Codes a handler does not list are passed over with their values; codes
// that come twice keep the last value, except the vertex lists.
#include <cmath>
#include <numbers>

#include "exchange/DxfValues.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfText.h"

namespace {

constexpr double kDegrees = std::numbers::pi / 180;
constexpr int kArcSegments = 20;
constexpr int kEllipseSteps = 36;
// An ellipse whose parameters span at least this much is drawn closed.
constexpr double kFullEllipse = 2 * std::numbers::pi - 0.01;

std::unique_ptr<TKPolyline> MakePolyline(bool closed) {
  auto shape = std::make_unique<TKPolyline>();
  shape->Closed = closed;
  shape->TypeCode = closed ? stPolygon : stPolyline;
  return shape;
}

bool ClosedFlag(std::string_view value) { return (DxfInteger(value) & 1) != 0; }

}  // namespace

bool DxfReader::Line() {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t color = -1;
  std::string layerName = "0";
  const bool more = ReadGroups({{10, x1}, {20, y1}, {11, x2}, {21, y2}}, color,
                               [&](int32_t code, std::string_view value) {
                                 if (code == 8) layerName.assign(value);
                               });
  if (added_ < 5 && lcDxf().isDebugEnabled()) {
    const char* visible = layer_ ? (layer_->Visible ? "Y" : "N") : "NULL";
    const char* locked = layer_ ? (layer_->Locked ? "Y" : "N") : "NULL";
    qCDebug(lcDxf).noquote().nospace()
        << "DXF LINE: layer='" << DecodeDxfName(layerName)
        << "' lid=" << layerId_ << " visible=" << visible << " locked=" << locked;
  }
  auto line = std::make_unique<TKLine>();
  line->X1 = x1, line->Y1 = y1, line->X2 = x2, line->Y2 = y2;
  line->UpdateBounds();
  Add(std::move(line), PenColor(color), LayerPenWidth());
  return more;
}

bool DxfReader::Circle() {
  double x = 0, y = 0, radius = 0;
  int32_t color = -1;
  const bool more = ReadGroups({{10, x}, {20, y}, {40, radius}}, color);
  auto circle = std::make_unique<TKCircle>();
  circle->CenterX = x, circle->CenterY = y, circle->Radius = radius;
  circle->UpdateBounds();
  Add(std::move(circle), PenColor(color), LayerPenWidth());
  return more;
}

// An open polyline of 21 vertices, counter-clockwise from the start angle.
bool DxfReader::Arc() {
  double x = 0, y = 0, radius = 0, start = 0, end = 360;
  int32_t color = -1;
  const bool more = ReadGroups({{10, x}, {20, y}, {40, radius}, {50, start}, {51, end}}, color);
  double sweep = end - start;
  if (sweep < 0) sweep += 360;
  auto arc = MakePolyline(false);
  arc->Vertices.reserve(kArcSegments + 1);
  for (int i = 0; i <= kArcSegments; ++i) {
    const double angle = (i * sweep / kArcSegments + start) * kDegrees;
    arc->Vertices.emplace_back(x + radius * std::cos(angle), y + radius * std::sin(angle));
  }
  arc->UpdateBounds();
  Add(std::move(arc), PenColor(color), 1);
  return more;
}

// 37 vertices over the parameter range as read, closed when it spans a full turn.
bool DxfReader::Ellipse() {
  double x = 0, y = 0, majorX = 0, majorY = 0, ratio = 1, start = 0, end = 2 * std::numbers::pi;
  int32_t color = -1;
  const bool more = ReadGroups(
      {{10, x}, {20, y}, {11, majorX}, {21, majorY}, {40, ratio}, {41, start}, {42, end}}, color);
  const double a = std::sqrt(majorX * majorX + majorY * majorY), b = a * ratio;
  const double theta = std::atan2(majorY, majorX);
  const double c = std::cos(theta), s = std::sin(theta);
  auto ellipse = MakePolyline(std::fabs(end - start) >= kFullEllipse);
  ellipse->Vertices.reserve(kEllipseSteps + 1);
  for (int i = 0; i <= kEllipseSteps; ++i) {
    const double t = (end - start) * i / kEllipseSteps + start;
    const double px = a * std::cos(t), py = b * std::sin(t);
    ellipse->Vertices.emplace_back(x + px * c - py * s, y + px * s + py * c);
  }
  ellipse->UpdateBounds();
  Add(std::move(ellipse), PenColor(color), 1);
  return more;
}

// Copies the block's lines: scaled about its base point, rotated, moved to the insertion point.
bool DxfReader::Insert() {
  std::string name;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
  int32_t color = -1;
  const bool more = ReadGroups({{10, x}, {20, y}, {41, scaleX}, {42, scaleY}, {50, rotation}},
                               color, [&](int32_t code, std::string_view value) {
                                 if (code == 2) name.assign(value);
                               });
  const TKBlock* block = FindBlock(DecodeDxfName(name));
  if (!block) return more;
  if (SkipUnreadable()) return more;
  const double c = std::cos(rotation * kDegrees), s = std::sin(rotation * kDegrees);
  const TColor insertColor = AciToColor(color);
  auto place = [&](double px, double py, double& outX, double& outY) {
    const double dx = (px - block->BaseX) * scaleX, dy = (py - block->BaseY) * scaleY;
    outX = dx * c - dy * s + x;
    outY = dx * s + dy * c + y;
  };
  std::vector<std::unique_ptr<TKLine>> lines;
  for (const auto& shape : block->Shapes) {
    const auto* source = dynamic_cast<const TKLine*>(shape.get());
    if (!source || source->TypeCode != stLine) continue;
    auto line = std::make_unique<TKLine>();
    place(source->X1, source->Y1, line->X1, line->Y1);
    place(source->X2, source->Y2, line->X2, line->Y2);
    line->UpdateBounds();
    line->PenColor = insertColor != -1 ? insertColor : source->PenColor;
    // A scale or a place that overflows leaves the whole insert out, not some of its lines.
    if (!FiniteGeometry(*line)) {
      ++drawing_.entitiesSkipped;
      return more;
    }
    lines.push_back(std::move(line));
  }
  for (auto& line : lines) {
    const TColor pen = line->PenColor;
    Add(std::move(line), pen, 1);
  }
  return more;
}

// Corners in DXF order 1, 2, 3, 4 make the outline 1-2-4-3; a third corner
// equal to the fourth makes a triangle.
bool DxfReader::Solid() {
  double x[4] = {}, y[4] = {};
  int32_t color = -1;
  const bool more = ReadGroups({{10, x[0]},
                                {20, y[0]},
                                {11, x[1]},
                                {21, y[1]},
                                {12, x[2]},
                                {22, y[2]},
                                {13, x[3]},
                                {23, y[3]}},
                               color);
  auto solid = MakePolyline(true);
  solid->Vertices = {{x[0], y[0]}, {x[1], y[1]}, {x[3], y[3]}};
  if (!(x[2] == x[3] && y[2] == y[3])) solid->Vertices.emplace_back(x[2], y[2]);
  solid->UpdateBounds();
  Add(std::move(solid), PenColor(color), 1);
  return more;
}

// A point always takes its layer's pen: its own colour is not read.
bool DxfReader::Point() {
  double x = 0, y = 0;
  const bool more = ReadPairs([&](int32_t code, std::string_view value) {
    if (code == 10) x = Real(value);
    if (code == 20) y = Real(value);
  });
  if (SkipUnreadable()) return more;
  Count();
  auto point = std::make_unique<TKPoint>();
  point->X = x, point->Y = y;
  point->LayerId = layerId_;
  drawing_.shapes.push_back(std::move(point));
  return more;
}

// Drawn as its control polygon.
bool DxfReader::Spline() {
  std::vector<double> xs, ys;
  bool closed = false;
  int32_t color = -1;
  const bool more = ReadGroups({}, color, [&](int32_t code, std::string_view value) {
    if (code == 70) closed = ClosedFlag(value);
    if (code == 10) xs.push_back(Real(value));
    if (code == 20) ys.push_back(Real(value));
  });
  if (xs.size() >= 2 && xs.size() == ys.size()) AddPolyline(xs, ys, closed, PenColor(color));
  return more;
}

// An MTEXT's text is its group 3 chunks followed by its group 1, each whole:
// a chunk may begin or end with a blank. Texts take their layer's pen.
bool DxfReader::Text(bool mtext) {
  double x = 0, y = 0, height = 2.5, rotation = 0;
  std::string chunks, last, lastUntrimmed;
  const bool more = ReadPairs([&](int32_t code, std::string_view value) {
    if (code == 10) x = Real(value);
    if (code == 20) y = Real(value);
    if (code == 40) height = Real(value);
    if (code == 50) rotation = Real(value);
    if (code == 1) {
      last.assign(value);
      lastUntrimmed.assign(pair_.untrimmed);
    }
    if (code == 3 && mtext) chunks.append(pair_.untrimmed);
  });
  const std::string raw = chunks.empty() ? last : chunks + lastUntrimmed;
  if (raw.empty()) return more;
  const std::string filtered = StripMtextCodes(raw);
  if (filtered.empty()) return more;
  auto text = std::make_unique<TKText>();
  text->X = x, text->Y = y;
  text->Content = DecodeDxfText(filtered);
  text->Text = text->Content;
  text->FontIndex = -1;
  text->Height = height > 0.1 ? height : 2.5;
  text->Angle = rotation;
  text->Align = 0;
  text->Justify = 2;
  text->UpdateBounds();
  Add(std::move(text), layer_ ? layer_->PenColor : clBlack, 1);
  return more;
}

// A vertex is a 10 followed by a 20; a 20 without a pending 10 is ignored.
bool DxfReader::LwPolyline() {
  std::vector<double> xs, ys;
  bool closed = false, haveX = false;
  double pendingX = 0;
  int32_t color = -1;
  const bool more = ReadGroups({}, color, [&](int32_t code, std::string_view value) {
    if (code == 70) closed = ClosedFlag(value);
    if (code == 10) {
      pendingX = Real(value);
      haveX = true;
    }
    if (code == 20 && haveX) {
      xs.push_back(pendingX);
      ys.push_back(Real(value));
      haveX = false;
    }
  });
  if (xs.size() >= 2) AddPolyline(xs, ys, closed, PenColor(color));
  return more;
}

// The header, then VERTEX entries up to SEQEND or any other entry, whose type
// goes back to the entity loop.
bool DxfReader::Polyline() {
  std::vector<double> xs, ys;
  bool closed = false;
  int32_t color = -1;
  bool more = ReadGroups({}, color, [&](int32_t code, std::string_view value) {
    if (code == 70) closed = ClosedFlag(value);
  });
  while (more && type_ == "VERTEX") {
    double x = 0, y = 0;
    int32_t vertexColor = -1;
    more = ReadGroups({{10, x}, {20, y}}, vertexColor);
    xs.push_back(x);
    ys.push_back(y);
  }
  if (more && type_ == "SEQEND") more = NextEntry();
  if (xs.size() >= 2) AddPolyline(xs, ys, closed, PenColor(color));
  return more;
}

void DxfReader::AddPolyline(const std::vector<double>& xs, const std::vector<double>& ys,
                            bool closed, TColor pen) {
  auto polyline = MakePolyline(closed);
  polyline->Vertices.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) polyline->Vertices.emplace_back(xs[i], ys[i]);
  polyline->UpdateBounds();
  Add(std::move(polyline), pen, 1);
}
