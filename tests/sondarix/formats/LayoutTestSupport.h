#pragma once
// Helpers of the layout file tests: the Python fixture script (zlib made and
// read by Python, not by us), zlib's one-pass compression, shapes added with
// their pen, a fixed creation time, a text dump of a canvas for comparisons,
// and line splitting.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"

namespace layout_test {

inline TDateTime May6th() { return EncodeDate(2024, 5, 6) + EncodeTime(9, 5, 7, 49); }

class FixedClock : public WallClock {
 public:
  TDateTime Now() override { return May6th(); }
};

// Layout files in a folder of their own, written at May6th; the write hooks a
// test sets are removed after it.
class LayoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetWallClock(std::make_shared<FixedClock>());
  }
  void TearDown() override {
    SetWallClock(nullptr);
    SetAtomicWriteHook(nullptr);
    SetAtomicWriteCheck(nullptr);
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

// zlib's compress2 of the text: one stream at the default level, window bits
// 15, memory level 8, made in one pass over the whole text.
inline std::string OnePassZlib(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string body(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(body.data()), &size,
                      reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                      Z_DEFAULT_COMPRESSION),
            Z_OK);
  body.resize(size);
  return body;
}

// A shape of class `Shape` with this type code and pen, appended to the canvas.
template <typename Shape>
Shape& Add(CanvasModel& c, int32_t type, int32_t layer, TColor colour, int32_t width) {
  auto s = std::make_unique<Shape>();
  Shape& ref = *s;
  s->TypeCode = type;
  s->LayerId = layer;
  s->PenColor = colour;
  s->PenWidth = width;
  s->Id = c.NextShapeId++;
  c.AppendShape(std::move(s));
  return ref;
}

inline QString FixtureScript() {
  return QStringLiteral(VX_SOURCE_DIR "/tests/fixtures/layout_fixtures.py");
}

// Runs the fixture script; false (with a test failure) when Python is missing or the script fails.
inline bool RunFixtureScript(const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess python;
  python.start(QStringLiteral("python3"), QStringList{FixtureScript()} + arguments);
  if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
      python.exitCode() != 0) {
    ADD_FAILURE() << "python3 " << arguments.join(' ').toStdString() << ": "
                  << python.readAllStandardError().toStdString()
                  << python.errorString().toStdString();
    return false;
  }
  if (output) *output = python.readAllStandardOutput();
  return true;
}

// Lines cut at LF; a final LF adds no empty line.
inline std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The layout text of a written file, inflated by Python's zlib.
inline std::vector<std::string> InflatedLines(const QString& file) {
  QByteArray text;
  if (!RunFixtureScript({QStringLiteral("inflate"), file}, &text)) return {};
  return TextLines(text.toStdString());
}

inline std::string ReadBytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

inline void WriteBytes(const QString& file, std::string_view bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline std::string Num(double v) { return QString::number(v, 'g', 17).toStdString(); }

// What the layout file keeps of a canvas, one line per layer or shape.
inline std::vector<std::string> Dump(const CanvasModel& c) {
  std::vector<std::string> out;
  out.push_back("world " + Num(c.WorldLeft) + " " + Num(c.WorldRight) + " " + Num(c.WorldBottom) +
                " " + Num(c.WorldTop));
  for (const auto& l : c.Layers)
    out.push_back("layer " + std::to_string(l->Id) + " [" + l->Name.toStdString() + "]");
  for (const auto& s : c.Shapes) {
    std::string line = "#" + std::to_string(s->Id) + " type " + std::to_string(s->TypeCode) +
                       " on " + std::to_string(s->LayerId) + " pen " + std::to_string(s->PenColor) +
                       "/" + std::to_string(s->PenWidth) + " ";
    if (const auto* l = dynamic_cast<const TKLine*>(s.get())) {
      line += "line " + Num(l->X1) + " " + Num(l->Y1) + " " + Num(l->X2) + " " + Num(l->Y2);
    } else if (const auto* ci = dynamic_cast<const TKCircle*>(s.get())) {
      line += "circle " + Num(ci->CenterX) + " " + Num(ci->CenterY) + " " + Num(ci->Radius);
    } else if (const auto* p = dynamic_cast<const TKPoint*>(s.get())) {
      line += "point " + Num(p->X) + " " + Num(p->Y) + " z " + Num(p->Z);
    } else if (const auto* t = dynamic_cast<const TKText*>(s.get())) {
      line += "text " + Num(t->X) + " " + Num(t->Y) + " font " + std::to_string(t->FontIndex) +
              " " + t->FontName.toStdString() + " h " + Num(t->Height) + " a " + Num(t->Angle) +
              " b" + std::to_string(t->Bold) + " i" + std::to_string(t->Italic) + " [" +
              t->Content.toStdString() + "]";
    } else if (const auto* pl = dynamic_cast<const TKPolyline*>(s.get())) {
      line += std::string("poly closed ") + (pl->Closed ? "1" : "0");
      for (const QPointF& v : pl->Vertices) line += " (" + Num(v.x()) + "," + Num(v.y()) + ")";
    } else if (const auto* r = dynamic_cast<const TKRectangle*>(s.get())) {
      line += "rect " + Num(r->X1) + " " + Num(r->Y1) + " " + Num(r->X2) + " " + Num(r->Y2) +
              " brush " + std::to_string(r->BrushColor) + "/" + std::to_string(r->BrushStyle) +
              " extra " + Num(r->ExtraValue);
    } else if (const auto* e = dynamic_cast<const TKEllipse*>(s.get())) {
      line += "ellipse " + Num(e->X1) + " " + Num(e->Y1) + " " + Num(e->X2) + " " + Num(e->Y2);
    } else if (const auto* a = dynamic_cast<const TKArc*>(s.get())) {
      line += "arc " + Num(a->X1) + " " + Num(a->Y1) + " " + Num(a->X2) + " " + Num(a->Y2) + " " +
              Num(a->X3) + " " + Num(a->Y3);
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace layout_test
