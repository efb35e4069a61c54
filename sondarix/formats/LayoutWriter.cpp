#include "sondarix/formats/LayoutWriter.h"

#include <QFile>
#include <new>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutCompression.h"
#include "sondarix/formats/LayoutFields.h"

namespace {

constexpr std::string_view kMagic = "VXN1";
constexpr int kDecimals = 6;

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

void WritePen(LineBuilder& line, const TKShape& s) {
  line.Int(s.LayerId).Int(s.PenColor).Int(s.PenWidth);
}

void WriteVertices(std::string& out, const TKPolyline& p) {
  for (int i = 0; i < p.PointCount(); ++i) {
    AppendFixedPointText(out, p.PointX(i), kDecimals);
    out += ' ';
    AppendFixedPointText(out, p.PointY(i), kDecimals);
    out += '\n';
  }
}

void WritePolyline(std::string& out, std::string_view keyword, const TKPolyline& p) {
  LineBuilder line(out);
  line.Keyword(keyword).Int(p.LayerId).Int(p.PointCount()).Int(p.PenColor).Int(p.PenWidth).End();
  WriteVertices(out, p);
}

// The record of one shape, or nothing when its type code and class do not
// make one of the file's kinds.
void WriteShape(std::string& out, const TKShape& s) {
  LineBuilder line(out);
  switch (s.TypeCode) {
    case stLine:
      if (const auto* l = dynamic_cast<const TKLine*>(&s)) {
        line.Keyword("LINE").Real(l->X1).Real(l->Y1).Real(l->X2).Real(l->Y2);
        WritePen(line, s);
        line.End();
      }
      return;
    case stCircle:
      if (const auto* c = dynamic_cast<const TKCircle*>(&s)) {
        line.Keyword("CIRCLE").Real(c->CenterX).Real(c->CenterY).Real(c->Radius);
        WritePen(line, s);
        line.End();
      }
      return;
    case stPoint:
      if (const auto* p = dynamic_cast<const TKPoint*>(&s)) {
        line.Keyword("POINT").Real(p->X).Real(p->Y);
        WritePen(line, s);
        line.Real(p->Z).End();
      }
      return;
    case stText:
      if (const auto* t = dynamic_cast<const TKText*>(&s)) {
        line.Keyword("TEXT")
            .Real(t->X)
            .Real(t->Y)
            .Int(t->LayerId)
            .Int(t->FontIndex)
            .Int(t->PenColor);
        line.Real(t->Height).Real(t->Angle).Int(t->Bold ? 1 : 0).Int(t->Italic ? 1 : 0);
        line.Text(FontNameField(t->FontName)).Text(OneLineText(t->Content)).End();
      }
      return;
    case stPolyline:
    case stPolygon:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s))
        WritePolyline(out, p->Closed ? "POLYGON" : "POLYLINE", *p);
      return;
    case stSpline:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) WritePolyline(out, "SPLINE", *p);
      return;
    case stArc:
      if (const auto* p = dynamic_cast<const TKPolyline*>(&s)) {
        WritePolyline(out, "ARC3P", *p);
      } else if (const auto* a = dynamic_cast<const TKArc*>(&s)) {
        line.Keyword("ARC").Real(a->X1).Real(a->Y1).Real(a->X2).Real(a->Y2).Real(a->X3).Real(a->Y3);
        WritePen(line, s);
        line.End();
      }
      return;
    case stRectangle:
      if (const auto* r = dynamic_cast<const TKRectangle*>(&s)) {
        line.Keyword("RECTANGLE").Real(r->X1).Real(r->Y1).Real(r->X2).Real(r->Y2);
        WritePen(line, s);
        line.Int(r->BrushColor).Int(r->BrushStyle).Real(r->ExtraValue).End();
      }
      return;
    case 4:  // an ellipse under the older ellipse code
    case stEllipse:
      if (const auto* e = dynamic_cast<const TKEllipse*>(&s)) {
        line.Keyword("ELLIPSE").Real(e->X1).Real(e->Y1).Real(e->X2).Real(e->Y2);
        WritePen(line, s);
        line.End();
      }
      return;
    default:
      return;
  }
}

}  // namespace

std::string BuildLayoutText(const CanvasModel& canvas, TDateTime created) {
  std::string out;
  WriteHeader(out, created);
  LineBuilder(out)
      .Keyword("WORLD")
      .Real(canvas.WorldLeft)
      .Real(canvas.WorldRight)
      .Real(canvas.WorldBottom)
      .Real(canvas.WorldTop)
      .End();
  for (const auto& layer : canvas.Layers)
    LineBuilder(out).Keyword("LAYER").Int(layer->Id).Text(OneLineText(layer->Name)).End();
  for (const auto& shape : canvas.Shapes) WriteShape(out, *shape);
  return out;
}

std::string LayoutFileBytes(std::string_view text) {
  std::string bytes(kMagic);
  bytes += DeflateLayoutText(text);
  return bytes;
}

bool WriteLayoutFile(const CanvasModel& canvas, const QString& file, QString& error) {
  error.clear();
  std::string bytes;
  try {
    bytes = LayoutFileBytes(BuildLayoutText(canvas, Now()));
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("Not enough memory to save the layout to %1.").arg(file);
    return false;
  } catch (const std::runtime_error& e) {
    error =
        QStringLiteral("Cannot save the layout to %1: %2.").arg(file, QString::fromUtf8(e.what()));
    return false;
  }
  if (file.isEmpty() || !WriteFileAtomic(QFile::encodeName(file).toStdString(), bytes)) {
    error = QStringLiteral("Cannot write the layout file %1.").arg(file);
    return false;
  }
  return true;
}
