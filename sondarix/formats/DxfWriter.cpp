#include "sondarix/formats/DxfWriter.h"

#include <QFile>
#include <cmath>
#include <initializer_list>
#include <new>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/DxfText.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"

namespace {
constexpr int kDecimals = 6;
}  // namespace

// Group pairs, each line ending with CR LF, handed on in pieces of about
// kPiece bytes: the file is written while the drawing is walked, never held
// whole.
class DxfPairWriter {
 public:
  static constexpr std::size_t kPiece = 256 << 10;

  explicit DxfPairWriter(const ByteWriter& sink) : sink_(sink) {}
  DxfPairWriter& Text(int code, std::string_view value) {
    Code(code);
    out_ += value;
    return End();
  }
  DxfPairWriter& Real(int code, double value) {
    Code(code);
    AppendFixedPointText(out_, value, kDecimals);
    return End();
  }
  DxfPairWriter& Int(int code, long long value) { return Text(code, IntToStr(value)); }
  // Pairs written before, as they are.
  DxfPairWriter& Pairs(std::string_view pairs) {
    out_ += pairs;
    if (out_.size() >= kPiece) Flush();
    return *this;
  }
  // x and y of a point, then the z every point of the file has.
  DxfPairWriter& Point(int code, double x, double y) {
    return Real(code, x).Real(code + 10, y).Text(code + 20, "0.0");
  }
  // Hands on what is left; false when any piece could not be written.
  bool Finish() {
    Flush();
    return ok_;
  }
  // False once a piece could not be written.
  bool Ok() const { return ok_; }

 private:
  void Code(int code) {
    out_ += IntToStr(code);
    out_ += "\r\n";
  }
  DxfPairWriter& End() {
    out_ += "\r\n";
    if (out_.size() >= kPiece) Flush();
    return *this;
  }
  void Flush() {
    if (ok_ && !out_.empty()) ok_ = sink_(out_);
    out_.clear();
  }
  const ByteWriter& sink_;
  std::string out_;
  bool ok_ = true;
};

namespace {

// A shape whose layer is gone is written on the layer every DXF file has.
const std::string kNoLayer = "0";

// A name or text in the file's code page, on one line: a line break would
// break the pair structure.
std::string OneLine(const QString& text) { return Utf8ToCp1254Line(text.toUtf8().toStdString()); }

bool Finite(std::initializer_list<double> values) {
  for (const double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

void WriteHeader(DxfPairWriter& w, const CanvasModel& canvas) {
  w.Text(0, "SECTION").Text(2, "HEADER");
  w.Text(9, "$ACADVER").Text(1, "AC1009");
  w.Text(9, "$DWGCODEPAGE").Text(3, "ANSI_1254");
  w.Text(9, "$INSBASE").Text(10, "0.0").Text(20, "0.0").Text(30, "0.0");
  w.Text(9, "$EXTMIN").Real(10, canvas.WorldLeft).Real(20, canvas.WorldBottom).Text(30, "0.0");
  w.Text(9, "$EXTMAX").Real(10, canvas.WorldRight).Real(20, canvas.WorldTop).Text(30, "0.0");
  w.Text(0, "ENDSEC");
}

// The file's name of each canvas layer: a layer named after an imported file
// ("route=A.csv") may hold characters DXF forbids in names, which make other
// programs refuse the file; they become "_", and names kept apart stay apart.
using LayerNames = std::unordered_map<int32_t, std::string>;

// The layers that hold shapes, visible or not, in the order they first
// occur; gives the name each is written under.
LayerNames WriteLayerTable(DxfPairWriter& w, const CanvasModel& canvas) {
  std::unordered_set<int32_t> seen;
  std::vector<const TKLayer*> layers;
  for (const auto& shape : canvas.Shapes) {
    if (!seen.insert(shape->LayerId).second) continue;
    if (const TKLayer* layer = canvas.FindLayer(shape->LayerId)) layers.push_back(layer);
  }
  std::vector<std::string> given;
  for (const TKLayer* layer : layers) given.push_back(OneLine(layer->Name));
  std::vector<std::string> legal = LegalDxfNames(given);
  LayerNames names;
  w.Text(0, "SECTION").Text(2, "TABLES");
  w.Text(0, "TABLE").Text(2, "LAYER").Int(70, static_cast<long long>(layers.size()));
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string& name = names.emplace(layers[i]->Id, std::move(legal[i])).first->second;
    w.Text(0, "LAYER").Text(2, name).Text(70, "0").Text(62, "7").Text(6, "CONTINUOUS");
  }
  w.Text(0, "ENDTAB").Text(0, "ENDSEC");
  return names;
}

void WritePolyline(DxfPairWriter& w, std::string_view layer, bool closed,
                   const std::vector<QPointF>& vertices) {
  w.Text(0, "POLYLINE").Text(8, layer).Text(66, "1").Text(70, closed ? "1" : "0");
  for (const QPointF& v : vertices) w.Text(0, "VERTEX").Text(8, layer).Point(10, v.x(), v.y());
  w.Text(0, "SEQEND").Text(8, layer);
}

bool FiniteVertices(const std::vector<QPointF>& vertices) {
  for (const QPointF& v : vertices)
    if (!Finite({v.x(), v.y()})) return false;
  return true;
}

double Degrees(double radians) {
  double degrees = radians * 180 / std::numbers::pi;
  if (degrees < 0) degrees += 360;
  return degrees;
}

// A three-point arc as an ARC through its three points, counter-clockwise
// from start to end; points on one line (no circle) as an open polyline.
void WriteThreePointArc(DxfPairWriter& w, std::string_view layer, const TKArc& a) {
  const double d = 2 * (a.X1 * (a.Y2 - a.Y3) + a.X2 * (a.Y3 - a.Y1) + a.X3 * (a.Y1 - a.Y2));
  const double s1 = a.X1 * a.X1 + a.Y1 * a.Y1, s2 = a.X2 * a.X2 + a.Y2 * a.Y2,
               s3 = a.X3 * a.X3 + a.Y3 * a.Y3;
  const double cx = (s1 * (a.Y2 - a.Y3) + s2 * (a.Y3 - a.Y1) + s3 * (a.Y1 - a.Y2)) / d;
  const double cy = (s1 * (a.X3 - a.X2) + s2 * (a.X1 - a.X3) + s3 * (a.X2 - a.X1)) / d;
  const double radius = std::hypot(a.X1 - cx, a.Y1 - cy);
  if (d == 0 || !Finite({cx, cy, radius})) {
    WritePolyline(w, layer, false, {{a.X1, a.Y1}, {a.X2, a.Y2}, {a.X3, a.Y3}});
    return;
  }
  double start = Degrees(std::atan2(a.Y1 - cy, a.X1 - cx));
  double end = Degrees(std::atan2(a.Y3 - cy, a.X3 - cx));
  // Start, middle and end run clockwise when their triangle turns clockwise.
  const bool clockwise = (a.X2 - a.X1) * (a.Y3 - a.Y1) - (a.Y2 - a.Y1) * (a.X3 - a.X1) < 0;
  if (clockwise) std::swap(start, end);
  w.Text(0, "ARC").Text(8, layer).Point(10, cx, cy).Real(40, radius).Real(50, start).Real(51, end);
}

void WriteShape(DxfPairWriter& w, const LayerNames& layers, const TKShape& s) {
  if (!s.Visible) return;
  const auto layer = layers.find(s.LayerId);
  const std::string& name = layer != layers.end() ? layer->second : kNoLayer;
  switch (s.TypeCode) {
    case stLine:
      if (const auto* l = dynamic_cast<const TKLine*>(&s);
          l && Finite({l->X1, l->Y1, l->X2, l->Y2}))
        w.Text(0, "LINE").Text(8, name).Point(10, l->X1, l->Y1).Point(11, l->X2, l->Y2);
      return;
    case stCircle:
      if (const auto* c = dynamic_cast<const TKCircle*>(&s);
          c && Finite({c->CenterX, c->CenterY, c->Radius}))
        w.Text(0, "CIRCLE").Text(8, name).Point(10, c->CenterX, c->CenterY).Real(40, c->Radius);
      return;
    case stPoint:
      if (const auto* p = dynamic_cast<const TKPoint*>(&s); p && Finite({p->X, p->Y}))
        w.Text(0, "POINT").Text(8, name).Point(10, p->X, p->Y);
      return;
    case stText:
      if (const auto* t = dynamic_cast<const TKText*>(&s);
          t && Finite({t->X, t->Y, t->Height, t->Angle})) {
        w.Text(0, "TEXT").Text(8, name).Point(10, t->X, t->Y);
        w.Real(40, t->Height > 0 ? t->Height : 2.5).Text(1, OneLine(t->Content));
        if (t->Angle != 0) w.Real(50, t->Angle);
      }
      return;
    case stRectangle:
      if (const auto* r = dynamic_cast<const TKRectangle*>(&s);
          r && Finite({r->X1, r->Y1, r->X2, r->Y2}))
        WritePolyline(w, name, true,
                      {{r->X1, r->Y1}, {r->X2, r->Y1}, {r->X2, r->Y2}, {r->X1, r->Y2}});
      return;
    case stEllipse:
      if (const auto* e = dynamic_cast<const TKEllipse*>(&s);
          e && Finite({e->X1, e->Y1, e->X2, e->Y2})) {
        const double radius = (std::fabs(e->X2 - e->X1) / 2 + std::fabs(e->Y2 - e->Y1) / 2) / 2;
        w.Text(0, "CIRCLE").Text(8, name).Point(10, (e->X1 + e->X2) / 2, (e->Y1 + e->Y2) / 2);
        w.Real(40, radius);
      }
      return;
    case stPolyline:
    case stPolygon:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s);
          p && !p->Vertices.empty() && FiniteVertices(p->Vertices))
        WritePolyline(w, name, p->Closed, p->Vertices);
      return;
    case stArc:
      if (const auto* a = dynamic_cast<const TKArc*>(&s);
          a && Finite({a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3})) {
        WriteThreePointArc(w, name, *a);
      } else if (const auto* p = dynamic_cast<const TKPolyline*>(&s);
                 p && !p->Vertices.empty() && FiniteVertices(p->Vertices)) {
        WritePolyline(w, name, false, p->Vertices);
      }
      return;
    default:
      return;
  }
}

}  // namespace

DxfExport::DxfExport(const CanvasModel& canvas, const ByteWriter& sink)
    : canvas_(canvas),
      out_(std::make_unique<DxfPairWriter>(sink)),
      generation_(canvas.Shapes.KeyGeneration()),
      total_(static_cast<long long>(canvas.Shapes.size())) {
  WriteHeader(*out_, canvas);
  layerNames_ = WriteLayerTable(*out_, canvas);
  out_->Text(0, "SECTION").Text(2, "ENTITIES");
  // Keys rise along the list and are never 0: the shapes of the start lie
  // from the first key to the last; a shape added since lies beyond them
  // (at the back) or before them (at the front).
  if (!canvas.Shapes.empty()) {
    after_ = TKShapeList::KeyOf(*canvas.Shapes[0]) - 1;
    last_ = TKShapeList::KeyOf(*canvas.Shapes.back());
  }
  canvas.Shapes.Watch(*this);
}

DxfExport::~DxfExport() { canvas_.Shapes.Unwatch(*this); }

bool DxfExport::KeysHold() const { return canvas_.Shapes.KeyGeneration() == generation_; }

void DxfExport::Leaving(const TKShape& shape) {
  const uint32_t key = TKShapeList::KeyOf(shape);
  // Only a shape of the start not yet passed is still to be written.
  if (key <= after_ || key > last_ || !KeysHold()) return;
  std::string entities;
  const ByteWriter into = [&entities](std::string_view piece) {
    entities += piece;
    return true;
  };
  DxfPairWriter w(into);
  WriteShape(w, layerNames_, shape);
  w.Finish();
  left_.emplace(key, std::move(entities));
}

bool DxfExport::WriteSome(std::size_t count) {
  const TKShapeList& shapes = canvas_.Shapes;
  if (!KeysHold()) broken_ = true;
  if (broken_ || !out_->Ok()) return false;
  // The shapes still on the canvas and those that left, merged by key; every
  // key set down lies beyond the last one passed.
  std::size_t i = shapes.PositionAfter(after_);
  for (;;) {
    const TKShape* here = nullptr;
    if (i < shapes.size() && TKShapeList::KeyOf(*shapes[i]) <= last_) here = shapes[i];
    const auto gone = left_.begin();
    const bool goneFirst = gone != left_.end() && (!here || gone->first < TKShapeList::KeyOf(*here));
    if (!here && !goneFirst) break;
    if (count-- == 0) return true;
    if (goneFirst) {
      out_->Pairs(gone->second);
      after_ = gone->first;
      left_.erase(gone);
    } else {
      WriteShape(*out_, layerNames_, *here);
      after_ = TKShapeList::KeyOf(*here);
      ++i;
    }
    ++done_;
  }
  after_ = last_;
  return false;
}

bool DxfExport::Finish() {
  out_->Text(0, "ENDSEC").Text(0, "EOF");
  return out_->Finish() && !broken_;
}

namespace {

void WriteAllAtOnce(DxfExport& writing) {
  while (writing.WriteSome(SIZE_MAX)) {
  }
}

}  // namespace

bool WriteDxf(const CanvasModel& canvas, const ByteWriter& sink) {
  DxfExport writing(canvas, sink);
  WriteAllAtOnce(writing);
  return writing.Finish();
}

std::string BuildDxfText(const CanvasModel& canvas) {
  std::string text;
  WriteDxf(canvas, [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

bool WriteDxfFile(const CanvasModel& canvas, const QString& file, const DxfExportDriver& drive) {
  if (file.isEmpty()) return false;
  try {
    return WriteFileAtomic(QFile::encodeName(file).toStdString(), [&](const ByteWriter& write) {
      DxfExport writing(canvas, write);
      if (drive)
        drive(writing);
      else
        WriteAllAtOnce(writing);
      return writing.Finish();
    });
  } catch (const std::bad_alloc&) {
    return false;
  }
}
