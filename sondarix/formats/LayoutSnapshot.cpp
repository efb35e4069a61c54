#include "sondarix/formats/LayoutSnapshot.h"

#include <cstring>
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
// Room in the copy for most maps: a track point takes 37 bytes, a line 45.
constexpr std::size_t kTypicalRecordBytes = 48;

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

// The fields of the records, laid down and read back as they lie in memory.
template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

class RecordFields {
 public:
  RecordFields(const std::string& records, std::size_t at) : records_(records), at_(at) {}
  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, records_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::size_t At() const { return at_; }

 private:
  const std::string& records_;
  std::size_t at_;
};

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
  records_.reserve(canvas.Shapes.size() * kTypicalRecordBytes);
  AdviseHugePages(records_.data(), records_.capacity());
  for (const auto& shape : canvas.Shapes) Take(*shape);
  if (pieceEnds_.empty() || pieceEnds_.back() != records_.size()) pieceEnds_.push_back(records_.size());
}

void LayoutSnapshot::Take(const TKShape& s) {
  const std::size_t start = records_.size();
  const auto begin = [&](Kind kind) {
    Put(records_, kind);
    Put(records_, s.LayerId);
    Put(records_, s.PenColor);
    Put(records_, s.PenWidth);
  };
  const auto reals = [&](std::initializer_list<double> values) {
    for (const double value : values) Put(records_, value);
  };
  const auto polyline = [&](Kind kind, const TKPolyline& p) {
    begin(kind);
    Put(records_, static_cast<int32_t>(p.PointCount()));
    for (const QPointF& vertex : p.Vertices) reals({vertex.x(), vertex.y()});
    pieceBytes_ += p.Vertices.size() * kVertexLineBytes;
  };
  switch (s.TypeCode) {
    case stLine:
      if (const auto* l = dynamic_cast<const TKLine*>(&s)) {
        begin(Kind::Line);
        reals({l->X1, l->Y1, l->X2, l->Y2});
      }
      break;
    case stCircle:
      if (const auto* c = dynamic_cast<const TKCircle*>(&s)) {
        begin(Kind::Circle);
        reals({c->CenterX, c->CenterY, c->Radius});
      }
      break;
    case stPoint:
      if (const auto* p = dynamic_cast<const TKPoint*>(&s)) {
        begin(Kind::Point);
        reals({p->X, p->Y, p->Z});
      }
      break;
    case stText:
      if (const auto* t = dynamic_cast<const TKText*>(&s)) {
        begin(Kind::Text);
        reals({t->X, t->Y});
        Put(records_, t->FontIndex);
        reals({t->Height, t->Angle});
        Put(records_, static_cast<uint8_t>(t->Bold ? 1 : 0));
        Put(records_, static_cast<uint8_t>(t->Italic ? 1 : 0));
        Put(records_, texts_.size());
        texts_.emplace_back(t->FontName, t->Content);
        pieceBytes_ += static_cast<std::size_t>(t->FontName.size() + t->Content.size());
      }
      break;
    case stPolyline:
    case stPolygon:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) polyline(p->Closed ? Kind::Polygon : Kind::Polyline, *p);
      break;
    case stSpline:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) polyline(Kind::Spline, *p);
      break;
    case stArc:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) {
        polyline(Kind::Arc3p, *p);
      } else if (const auto* a = dynamic_cast<const TKArc*>(&s)) {
        begin(Kind::Arc);
        reals({a->X1, a->Y1, a->X2, a->Y2, a->X3, a->Y3});
      }
      break;
    case stRectangle:
      if (const auto* r = dynamic_cast<const TKRectangle*>(&s)) {
        begin(Kind::Rectangle);
        reals({r->X1, r->Y1, r->X2, r->Y2});
        Put(records_, r->BrushColor);
        Put(records_, r->BrushStyle);
        reals({r->ExtraValue});
      }
      break;
    case 4:  // an ellipse under the older ellipse code
    case stEllipse:
      if (const auto* e = dynamic_cast<const TKEllipse*>(&s)) {
        begin(Kind::Ellipse);
        reals({e->X1, e->Y1, e->X2, e->Y2});
      }
      break;
    default:
      break;
  }
  if (records_.size() == start) return;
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
  const std::size_t end = pieceEnds_[index];
  for (std::size_t at = index == 0 ? 0 : pieceEnds_[index - 1]; at < end;) at = AppendRecord(out, at);
  return out;
}

std::size_t LayoutSnapshot::AppendRecord(std::string& out, std::size_t at) const {
  RecordFields fields(records_, at);
  const Kind kind = fields.Get<Kind>();
  const int32_t layer = fields.Get<int32_t>();
  const TColor colour = fields.Get<TColor>();
  const int32_t width = fields.Get<int32_t>();
  LineBuilder line(out);
  const auto reals = [&](int count) {
    for (int i = 0; i < count; ++i) line.Real(fields.Get<double>());
  };
  const auto pen = [&] { line.Int(layer).Int(colour).Int(width); };
  const auto polyline = [&](std::string_view keyword) {
    const int32_t count = fields.Get<int32_t>();
    line.Keyword(keyword).Int(layer).Int(count).Int(colour).Int(width).End();
    for (int32_t v = 0; v < count; ++v) {
      AppendFixedPointText(out, fields.Get<double>(), kDecimals);
      out += ' ';
      AppendFixedPointText(out, fields.Get<double>(), kDecimals);
      out += '\n';
    }
  };
  switch (kind) {
    case Kind::Line:
      line.Keyword("LINE");
      reals(4);
      pen();
      line.End();
      break;
    case Kind::Circle:
      line.Keyword("CIRCLE");
      reals(3);
      pen();
      line.End();
      break;
    case Kind::Point:
      line.Keyword("POINT");
      reals(2);
      pen();
      reals(1);
      line.End();
      break;
    case Kind::Text: {
      line.Keyword("TEXT");
      reals(2);
      line.Int(layer).Int(fields.Get<int32_t>()).Int(colour);
      reals(2);
      const int bold = fields.Get<uint8_t>();
      const int italic = fields.Get<uint8_t>();
      line.Int(bold).Int(italic);
      const auto& [fontName, text] = texts_[fields.Get<std::size_t>()];
      line.Text(FontNameField(fontName)).Text(OneLineText(text)).End();
      break;
    }
    case Kind::Polyline: polyline("POLYLINE"); break;
    case Kind::Polygon: polyline("POLYGON"); break;
    case Kind::Spline: polyline("SPLINE"); break;
    case Kind::Arc3p: polyline("ARC3P"); break;
    case Kind::Arc:
      line.Keyword("ARC");
      reals(6);
      pen();
      line.End();
      break;
    case Kind::Rectangle: {
      line.Keyword("RECTANGLE");
      reals(4);
      pen();
      const TColor brushColour = fields.Get<TColor>();
      const int brushStyle = fields.Get<uint8_t>();
      line.Int(brushColour).Int(brushStyle);
      reals(1);
      line.End();
      break;
    }
    case Kind::Ellipse:
      line.Keyword("ELLIPSE");
      reals(4);
      pen();
      line.End();
      break;
  }
  return fields.At();
}
