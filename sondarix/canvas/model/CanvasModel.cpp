// Construction, repaint requests, the contrast rule, the shape registry with
// its creation calls and property accessors, and the font table.
#include "sondarix/canvas/model/CanvasModel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/NumberText.h"
#include "sondarix/canvas/model/FieldOr.h"

CanvasModel::CanvasModel() {
  LayerOpen(QStringLiteral("Default"));
  Fonts.push_back(TKFont{QStringLiteral("Arial"), 10, false, false});
}

CanvasModel::~CanvasModel() = default;

void CanvasModel::Update() {
  Dirty = true;
  InvalidateView();
}

void CanvasModel::Refresh() { Update(); }

void CanvasModel::SetBackColor(TColor color) {
  if (color == BackColor) return;
  BackColor = color;
  Dirty = true;
  RepaintView();
}

namespace {
int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }
int Luminance(TColor c) { return (299 * Red(c) + 587 * Green(c) + 114 * Blue(c)) / 1000; }
}  // namespace

TColor CanvasModel::ContrastColor(TColor c, TColor back) {
  const int lc = Luminance(c), lb = Luminance(back);
  if (lc < 50 && lb < 50) return clWhite;
  if (lc > 200 && lb > 200) return clBlack;
  const int diff = std::abs(Red(c) - Red(back)) + std::abs(Green(c) - Green(back)) +
                   std::abs(Blue(c) - Blue(back));
  if (diff < 60) return lb > 128 ? clBlack : clWhite;
  return c;
}

TColor CanvasModel::GetContrastColor(TColor color) const { return ContrastColor(color, BackColor); }

// --- Registry ---

TKShape* CanvasModel::FindShape(int32_t id) const { return Shapes.Find(id); }

std::vector<char> CanvasModel::VisibleLayerTable() const {
  // Sized by the largest layer id present, so no shape outside it can be shown.
  int32_t top = -1;
  for (const auto& layer : Layers)
    if (layer->Visible && layer->Id >= 0 && layer->Id <= NextLayerId) top = std::max(top, layer->Id);
  std::vector<char> table(static_cast<size_t>(top + 1), 0);
  for (const auto& layer : Layers)
    if (layer->Visible && layer->Id >= 0 && layer->Id <= top) table[static_cast<size_t>(layer->Id)] = 1;
  return table;
}

int32_t CanvasModel::GetShapeAt(double x, double y) const {
  // Only what painting shows can be picked: shapes on hidden or missing layers are skipped.
  const std::vector<char> shown = VisibleLayerTable();
  const double pixel = (WorldRight - WorldLeft) / std::max(ViewWidth, 1);
  for (size_t i = Shapes.size(); i-- > 0;) {
    const TKShape& s = *Shapes[i];
    if (!s.Visible || !OnVisibleLayer(s, shown)) continue;
    const int w = s.PenWidth <= 0 ? 1 : s.PenWidth;
    if (s.HitTest(x, y, pixel * std::max(w, 3))) return s.Id;
  }
  return -1;
}

TKLayer& CanvasModel::CreationLayer(int32_t layer) {
  if (TKLayer* found = FindLayer(layer)) return *found;
  return *FindLayer(LayerOpen(QStringLiteral("Default")));
}

int32_t CanvasModel::Register(std::unique_ptr<TKShape> shape) {
  const int32_t id = shape->Id;
  Shapes.push_back(std::move(shape));
  ++ShapeCount;
  Dirty = true;
  return id;
}

void CanvasModel::AppendShape(std::unique_ptr<TKShape> shape) { Register(std::move(shape)); }

namespace {
void CopyPen(TKShape& s, const TKLayer& l) {
  s.PenColor = l.PenColor;
  s.PenWidth = l.PenWidth;
}
void CopyBrush(TKShape& s, const TKLayer& l) {
  s.BrushColor = l.BrushColor;
  s.BrushStyle = l.BrushStyle;
}

// The shapes the Draw functions make, before they have an id.
std::unique_ptr<TKShape> NewPoint(const TKLayer& l, double x, double y) {
  auto s = std::make_unique<TKPoint>();
  s->X = x, s->Y = y;
  s->LayerId = l.Id;
  s->UpdateBounds();
  CopyPen(*s, l);
  return s;
}

std::unique_ptr<TKShape> NewPolyline(const TKLayer& l, std::vector<QPointF> points, bool closed) {
  auto s = std::make_unique<TKPolyline>();
  s->TypeCode = closed ? stPolygon : stPolyline;
  s->Closed = closed;
  s->LayerId = l.Id;
  s->Vertices = std::move(points);
  s->UpdateBounds();
  CopyPen(*s, l);
  s->PenStyle = l.PenStyle;
  CopyBrush(*s, l);
  return s;
}

std::unique_ptr<TKShape> NewText(const TKLayer& l, int32_t align, int32_t justify, const std::vector<TKFont>& fonts,
                                 const QString& text, double x, double y, int32_t font) {
  auto s = std::make_unique<TKText>();
  s->X = x, s->Y = y;
  s->Content = text;
  s->Text = text;
  s->LayerId = l.Id;
  s->UpdateBounds();  // with the default height; not recomputed for the font below
  s->PenColor = l.PenColor;
  s->Align = align;
  s->Justify = justify;
  s->FontIndex = font;
  if (font >= 0 && static_cast<size_t>(font) < fonts.size()) {
    const TKFont& f = fonts[static_cast<size_t>(font)];
    s->FontName = f.Name;
    s->Height = f.Size;
    s->Bold = f.Bold;
    s->Italic = f.Italic;
  }
  return s;
}
}  // namespace

int32_t CanvasModel::DrawLine(double x1, double y1, double x2, double y2, int32_t layer) {
  const TKLayer& l = CreationLayer(layer);
  auto s = std::make_unique<TKLine>();
  s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
  s->LayerId = l.Id;
  s->UpdateBounds();
  s->Id = NextShapeId++;
  CopyPen(*s, l);
  return Register(std::move(s));
}

int32_t CanvasModel::DrawCircle(double cx, double cy, double radius, int32_t layer) {
  const TKLayer& l = CreationLayer(layer);
  auto s = std::make_unique<TKCircle>();
  s->CenterX = cx, s->CenterY = cy, s->Radius = radius;
  s->LayerId = l.Id;
  s->UpdateBounds();
  s->Id = NextShapeId++;
  CopyPen(*s, l);
  CopyBrush(*s, l);
  return Register(std::move(s));
}

int32_t CanvasModel::DrawRectangle(double x1, double y1, double x2, double y2, int32_t layer) {
  const TKLayer& l = CreationLayer(layer);
  auto s = std::make_unique<TKRectangle>();
  s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
  s->LayerId = l.Id;
  s->UpdateBounds();
  s->Id = NextShapeId++;
  CopyPen(*s, l);
  CopyBrush(*s, l);
  return Register(std::move(s));
}

int32_t CanvasModel::DrawPoint(double x, double y, int32_t layer) {
  return AddShape(NewPoint(CreationLayer(layer), x, y));
}

int32_t CanvasModel::DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int32_t layer) {
  const TKLayer& l = CreationLayer(layer);
  auto s = std::make_unique<TKEllipse>();
  s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2;
  s->LayerId = l.Id;
  s->UpdateBounds();
  s->Id = NextShapeId++;
  CopyPen(*s, l);
  return Register(std::move(s));
}

int32_t CanvasModel::DrawThreePointArc(double x1, double y1, double x2, double y2, double x3,
                                       double y3, int32_t layer) {
  const TKLayer& l = CreationLayer(layer);
  auto s = std::make_unique<TKArc>();
  s->X1 = x1, s->Y1 = y1, s->X2 = x2, s->Y2 = y2, s->X3 = x3, s->Y3 = y3;
  s->LayerId = l.Id;
  s->UpdateBounds();
  s->Id = NextShapeId++;
  CopyPen(*s, l);
  return Register(std::move(s));
}

int32_t CanvasModel::TextAdd(int32_t layer, const QString& text, double x, double y, int32_t font) {
  const TKLayer& l = CreationLayer(layer);
  return AddShape(NewText(l, DefaultTextAlign, DefaultTextJustify, Fonts, text, x, y, font));
}

int32_t CanvasModel::DrawPolyline(const std::vector<QPointF>& points, int32_t layer, bool closed) {
  if (points.size() < 2) return -1;
  return AddShape(NewPolyline(CreationLayer(layer), points, closed));
}

CanvasModel::NewShapeLook CanvasModel::LookOfNewShapes(int32_t layer) {
  return {CreationLayer(layer), DefaultTextAlign, DefaultTextJustify, Fonts};
}

std::unique_ptr<TKShape> CanvasModel::MakePoint(const NewShapeLook& look, double x, double y) {
  return NewPoint(look.Layer, x, y);
}

std::unique_ptr<TKShape> CanvasModel::MakePolyline(const NewShapeLook& look, std::vector<QPointF> points,
                                                   bool closed) {
  return NewPolyline(look.Layer, std::move(points), closed);
}

std::unique_ptr<TKShape> CanvasModel::MakeText(const NewShapeLook& look, const QString& text, double x, double y,
                                               int32_t font) {
  return NewText(look.Layer, look.TextAlign, look.TextJustify, look.Fonts, text, x, y, font);
}

int32_t CanvasModel::AddShape(std::unique_ptr<TKShape> shape) {
  shape->Id = NextShapeId++;
  return Register(std::move(shape));
}

int32_t CanvasModel::ShapeAdd(int32_t, int32_t) { return -1; }

// --- Properties by id ---

int32_t CanvasModel::GetShapeType(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::TypeCode, 0);
}
int32_t CanvasModel::GetShapePenWidth(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::PenWidth, 1);
}
void CanvasModel::SetShapePenWidth(int32_t id, int32_t width) {
  if (TKShape* s = FindShape(id)) s->PenWidth = width, Shapes.Touch(*s), Dirty = true;
}
TColor CanvasModel::GetShapePenFg(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::PenColor, clBlack);
}
void CanvasModel::SetShapePenFg(int32_t id, TColor color) {
  if (TKShape* s = FindShape(id)) s->PenColor = color, Shapes.Touch(*s), Dirty = true;
}
int32_t CanvasModel::GetShapePenStyle(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::PenStyle, 0);
}
void CanvasModel::SetShapePenStyle(int32_t id, int32_t style) {
  if (TKShape* s = FindShape(id)) s->PenStyle = style, Shapes.Touch(*s), Dirty = true;
}
TColor CanvasModel::GetShapeBrushFg(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::BrushColor, clWhite);
}
void CanvasModel::SetShapeBrushFg(int32_t id, TColor color) {
  if (TKShape* s = FindShape(id)) s->BrushColor = color, Shapes.Touch(*s), Dirty = true;
}
uint8_t CanvasModel::GetShapeBrushStyle(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::BrushStyle, 0);
}
void CanvasModel::SetShapeBrushStyle(int32_t id, uint8_t style) {
  if (TKShape* s = FindShape(id)) s->BrushStyle = style, Shapes.Touch(*s), Dirty = true;
}
int32_t CanvasModel::GetShapeBrushMode(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::BrushMode, 0);
}
void CanvasModel::SetShapeBrushMode(int32_t id, int32_t mode) {
  if (TKShape* s = FindShape(id)) s->BrushMode = mode, Shapes.Touch(*s), Dirty = true;
}
int32_t CanvasModel::GetShapeOnLayer(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::LayerId, -1);
}
bool CanvasModel::GetShapeIsSelected(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::Selected, false);
}
QString CanvasModel::GetShapeText(int32_t id) const {
  const TKShape* s = FindShape(id);
  return s ? s->Text.str() : QString();
}
void CanvasModel::SetShapeText(int32_t id, const QString& text) {
  if (TKShape* s = FindShape(id)) s->Text = text, Shapes.Touch(*s), Dirty = true;
}
QString CanvasModel::GetShapeNotes(int32_t id) const {
  const TKShape* s = FindShape(id);
  return s ? s->Notes.str() : QString();
}
void CanvasModel::SetShapeNotes(int32_t id, const QString& text) {
  if (TKShape* s = FindShape(id)) s->Notes = text;
}
int32_t CanvasModel::GetShapeZOrder(int32_t id) const {
  return FieldOr(FindShape(id), &TKShape::ZOrder, 0);
}
void CanvasModel::SetShapeZOrder(int32_t id, int32_t value) {
  if (TKShape* s = FindShape(id)) s->ZOrder = value, Shapes.Touch(*s), Dirty = true;
}

namespace {
TKText* AsText(TKShape* s) { return s && s->TypeCode == stText ? dynamic_cast<TKText*>(s) : nullptr; }
TKPoint* AsPoint(TKShape* s) { return s && s->TypeCode == stPoint ? dynamic_cast<TKPoint*>(s) : nullptr; }
}  // namespace

int32_t CanvasModel::GetShapeTextAlign(int32_t id) const {
  return FieldOr(AsText(FindShape(id)), &TKText::Align, 0);
}
void CanvasModel::SetShapeTextAlign(int32_t id, int32_t value) {
  if (TKText* t = AsText(FindShape(id))) t->Align = value, Shapes.Touch(*t), Dirty = true;
}
int32_t CanvasModel::GetShapeTextJustify(int32_t id) const {
  return FieldOr(AsText(FindShape(id)), &TKText::Justify, 0);
}
void CanvasModel::SetShapeTextJustify(int32_t id, int32_t value) {
  if (TKText* t = AsText(FindShape(id))) t->Justify = value, Shapes.Touch(*t), Dirty = true;
}
int32_t CanvasModel::GetShapePointSize(int32_t id) const {
  return FieldOr(AsPoint(FindShape(id)), &TKPoint::PointSize, 0);
}
void CanvasModel::SetShapePointSize(int32_t id, int32_t value) {
  if (TKPoint* p = AsPoint(FindShape(id))) p->PointSize = value, Shapes.Touch(*p), Dirty = true;
}

// --- Fonts ---

int32_t CanvasModel::FontOpen(const QString& description) {
  TKFont font{QStringLiteral("Arial"), 10, false, false};
  const int comma = static_cast<int>(description.indexOf(QLatin1Char(',')));
  if (comma < 0) {
    font.Name = description;
  } else {
    font.Name = description.left(comma);
    const QString rest = description.mid(comma + 1);
    const int next = static_cast<int>(rest.indexOf(QLatin1Char(',')));
    if (next < 0) {
      font.Size = StrToIntDef(rest.toStdString(), 10);
    } else {
      font.Size = StrToIntDef(rest.left(next).toStdString(), 10);
      const QString styles = rest.mid(next + 1).toUpper();
      font.Bold = styles.contains(QLatin1Char('B'));
      font.Italic = styles.contains(QLatin1Char('I'));
    }
  }
  if (font.Name.toUpper() == QLatin1String("TXT")) font.Name = QStringLiteral("Arial");
  const auto index = static_cast<int32_t>(Fonts.size());
  Fonts.push_back(font);
  CurrentFont = static_cast<int16_t>(index);
  return index;
}

void CanvasModel::CadFontBehaviorReset() {
  DefaultTextAlign = 0;
  DefaultTextJustify = 0;
}
void CanvasModel::LayerFontBehaviorReset(int32_t) {}
void CanvasModel::ShapeFontBehaviorReset(int32_t) {}
