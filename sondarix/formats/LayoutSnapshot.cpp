#include "sondarix/formats/LayoutSnapshot.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutFields.h"

namespace {

constexpr int kDecimals = 6;
// About two megabytes of text a piece: enough to keep a thread busy for a
// while, so the threads seldom need to wake each other, and little memory for
// the pieces made and not yet compressed. Pieces are cut by the text their
// records are expected to give: a record line about 64 bytes, a vertex line 32.
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
constexpr std::size_t kRecordLineBytes = 64, kVertexLineBytes = 32;

// One line of the layout text, built field by field.
class LineBuilder {
 public:
  explicit LineBuilder(std::string& out) : out_(out) {}
  LineBuilder& Keyword(std::string_view keyword) {
    out_ += keyword;
    return *this;
  }
  LineBuilder& Real(double value) {
    out_ += ' ';
    AppendFixedPointText(out_, value, kDecimals);
    return *this;
  }
  LineBuilder& Int(long long value) {
    out_ += ' ';
    out_ += IntToStr(value);
    return *this;
  }
  LineBuilder& Text(std::string_view text) {
    out_ += ' ';
    out_ += text;
    return *this;
  }
  void End() { out_ += '\n'; }

 private:
  std::string& out_;
};

// A canvas text in the file's 8-bit code page, on one line.
std::string OneLineText(const QString& text) { return Utf8ToCp1254Line(text.toUtf8().toStdString()); }

// The reader takes the font name as one word and "0" as "no name of its own".
std::string FontNameField(const QString& name) {
  std::string bytes = OneLineText(name);
  if (bytes.empty()) return "0";
  for (const char c : bytes)
    if (LayoutFields::IsSpace(c)) return "0";
  return bytes;
}

std::string TwoDigits(int value) {
  std::string text = IntToStr(value);
  return text.size() < 2 ? "0" + text : text;
}

void WriteHeader(std::string& out, TDateTime created) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  DecodeDate(created, year, month, day);
  DecodeTime(created, hour, minute, second, millisecond);
  out += "# Sondarix - VXN\n";
  out += "# Sondarix Survey Systems | https://www.sondarix.example\n";
  out += "# Created on: " + IntToStr(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + " " +
         TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second) + "." +
         TwoDigits(millisecond / 10) + "\n";
  out += "#\n";
}

}  // namespace

LayoutSnapshot::LayoutSnapshot(const CanvasModel& canvas, TDateTime created) {
  WriteHeader(head_, created);
  LineBuilder(head_)
      .Keyword("WORLD")
      .Real(canvas.WorldLeft)
      .Real(canvas.WorldRight)
      .Real(canvas.WorldBottom)
      .Real(canvas.WorldTop)
      .End();
  for (const auto& layer : canvas.Layers)
    LineBuilder(head_).Keyword("LAYER").Int(layer->Id).Text(OneLineText(layer->Name)).End();
  // Fresh memory is slow to touch a page at a time: the copy of a large map
  // goes into huge pages where the system has them.
  records_.reserve(canvas.Shapes.size());
  AdviseHugePages(reinterpret_cast<char*>(records_.data()), records_.capacity() * sizeof(Record));
  for (const auto& shape : canvas.Shapes) Take(*shape);
  if (pieceEnds_.empty() || pieceEnds_.back() != records_.size()) pieceEnds_.push_back(records_.size());
}

// The record of one shape, or nothing when its type code and class do not
// make one of the file's kinds.
void LayoutSnapshot::Take(const TKShape& s) {
  Record r;
  r.layer = s.LayerId;
  r.colour = s.PenColor;
  r.width = s.PenWidth;
  const auto reals = [&r](std::initializer_list<double> values) { std::copy(values.begin(), values.end(), r.reals); };
  const auto polyline = [&](Kind kind, const TKPolyline& p) {
    r.kind = kind;
    r.number = p.PointCount();
    r.first = vertices_.size();
    vertices_.insert(vertices_.end(), p.Vertices.begin(), p.Vertices.end());
    pieceBytes_ += p.Vertices.size() * kVertexLineBytes;
  };
  switch (s.TypeCode) {
    case stLine: {
      const auto* l = dynamic_cast<const TKLine*>(&s);
      if (!l) return;
      r.kind = Kind::Line;
      reals({l->X1, l->Y1, l->X2, l->Y2});
      break;
    }
    case stCircle: {
      const auto* c = dynamic_cast<const TKCircle*>(&s);
      if (!c) return;
      r.kind = Kind::Circle;
      reals({c->CenterX, c->CenterY, c->Radius});
      break;
    }
    case stPoint: {
      const auto* p = dynamic_cast<const TKPoint*>(&s);
      if (!p) return;
      r.kind = Kind::Point;
      reals({p->X, p->Y, p->Z});
      break;
    }
    case stText: {
      const auto* t = dynamic_cast<const TKText*>(&s);
      if (!t) return;
      r.kind = Kind::Text;
      reals({t->X, t->Y, t->Height, t->Angle});
      r.number = t->FontIndex;
      r.bold = t->Bold;
      r.italic = t->Italic;
      r.first = texts_.size();
      texts_.emplace_back(t->FontName, t->Content);
      pieceBytes_ += static_cast<std::size_t>(t->FontName.size() + t->Content.size());
      break;
    }
    case stPolyline:
    case stPolygon: {
      const auto* p = dynamic_cast<const TKPolyline*>(&s);
      if (!p) return;
      polyline(p->Closed ? Kind::Polygon : Kind::Polyline, *p);
      break;
    }
    case stSpline: {
      const auto* p = dynamic_cast<const TKPolyline*>(&s);
      if (!p) return;
      polyline(Kind::Spline, *p);
      break;
    }
    case stArc:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) {
        polyline(Kind::Arc3p, *p);
      } else if (const auto* a = dynamic_cast<const TKArc*>(&s)) {
        r.kind = Kind::Arc;
        reals({a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3});
      } else {
        return;
      }
      break;
    case stRectangle: {
      const auto* b = dynamic_cast<const TKRectangle*>(&s);
      if (!b) return;
      r.kind = Kind::Rectangle;
      reals({b->X1, b->Y1, b->X2, b->Y2, b->ExtraValue});
      r.number = b->BrushColor;
      r.brushStyle = b->BrushStyle;
      break;
    }
    case 4:  // an ellipse under the older ellipse code
    case stEllipse: {
      const auto* e = dynamic_cast<const TKEllipse*>(&s);
      if (!e) return;
      r.kind = Kind::Ellipse;
      reals({e->X1, e->Y1, e->X2, e->Y2});
      break;
    }
    default:
      return;
  }
  records_.push_back(r);
  pieceBytes_ += kRecordLineBytes;
  if (pieceBytes_ >= kPieceBytes) {
    pieceEnds_.push_back(records_.size());
    pieceBytes_ = 0;
  }
}

std::size_t LayoutSnapshot::Pieces() const { return pieceEnds_.size(); }

std::string LayoutSnapshot::Piece(std::size_t index) const {
  std::string out;
  out.reserve(kPieceBytes + kPieceBytes / 4 + (index == 0 ? head_.size() : 0));
  if (index == 0) out = head_;
  const std::size_t to = pieceEnds_[index];
  for (std::size_t i = index == 0 ? 0 : pieceEnds_[index - 1]; i < to; ++i) AppendRecord(out, records_[i]);
  return out;
}

void LayoutSnapshot::AppendRecord(std::string& out, const Record& r) const {
  LineBuilder line(out);
  const auto pen = [&] { line.Int(r.layer).Int(r.colour).Int(r.width); };
  const auto polyline = [&](std::string_view keyword) {
    line.Keyword(keyword).Int(r.layer).Int(r.number).Int(r.colour).Int(r.width).End();
    const std::size_t end = r.first + static_cast<std::size_t>(r.number);
    for (std::size_t v = r.first; v < end; ++v) {
      AppendFixedPointText(out, vertices_[v].x(), kDecimals);
      out += ' ';
      AppendFixedPointText(out, vertices_[v].y(), kDecimals);
      out += '\n';
    }
  };
  const double* x = r.reals;
  switch (r.kind) {
    case Kind::Line:
      line.Keyword("LINE").Real(x[0]).Real(x[1]).Real(x[2]).Real(x[3]);
      pen();
      line.End();
      return;
    case Kind::Circle:
      line.Keyword("CIRCLE").Real(x[0]).Real(x[1]).Real(x[2]);
      pen();
      line.End();
      return;
    case Kind::Point:
      line.Keyword("POINT").Real(x[0]).Real(x[1]);
      pen();
      line.Real(x[2]).End();
      return;
    case Kind::Text: {
      const auto& [fontName, text] = texts_[r.first];
      line.Keyword("TEXT").Real(x[0]).Real(x[1]).Int(r.layer).Int(r.number).Int(r.colour);
      line.Real(x[2]).Real(x[3]).Int(r.bold ? 1 : 0).Int(r.italic ? 1 : 0);
      line.Text(FontNameField(fontName)).Text(OneLineText(text)).End();
      return;
    }
    case Kind::Polyline: polyline("POLYLINE"); return;
    case Kind::Polygon: polyline("POLYGON"); return;
    case Kind::Spline: polyline("SPLINE"); return;
    case Kind::Arc3p: polyline("ARC3P"); return;
    case Kind::Arc:
      line.Keyword("ARC").Real(x[0]).Real(x[1]).Real(x[2]).Real(x[3]).Real(x[4]).Real(x[5]);
      pen();
      line.End();
      return;
    case Kind::Rectangle:
      line.Keyword("RECTANGLE").Real(x[0]).Real(x[1]).Real(x[2]).Real(x[3]);
      pen();
      line.Int(r.number).Int(r.brushStyle).Real(x[4]).End();
      return;
    case Kind::Ellipse:
      line.Keyword("ELLIPSE").Real(x[0]).Real(x[1]).Real(x[2]).Real(x[3]);
      pen();
      line.End();
      return;
  }
}
