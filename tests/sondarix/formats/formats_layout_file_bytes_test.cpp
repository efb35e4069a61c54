// The layout file's bytes: whatever way the writer makes them, a file is the
// magic followed by zlib's one-shot compression (default level) of the whole
// layout text, and a fixed map gives the very bytes the writer gave before it
// compressed while building the text.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <atomic>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "LayoutTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutCompression.h"
#include "sondarix/formats/LayoutWriter.h"

using layout_test::Add;
using layout_test::May6th;
using layout_test::OnePassZlib;
using layout_test::ReadBytes;
using layout_test::WriteBytes;

namespace {

// What the writer wrote when it built the whole text first and compressed it in one pass.
std::string WholeTextFile(const CanvasModel& c) { return "VXN1" + OnePassZlib(BuildLayoutText(c, May6th())); }

// Every record kind and the shapes that give none, `n` shapes in all, from a
// fixed seed: reals of every size, texts in and out of the code page, line
// breaks inside names and texts, polylines of up to 40 vertices.
void FillMixedMap(CanvasModel& c, int n) {
  c.LayerOpen(QStringLiteral("track_fix"));
  c.LayerOpen(QStringLiteral("Ta\u015Fk\u00F6pr\u00FC \u03A9"));
  c.LayerOpen(QString());
  c.WorldLeft = 449000.25, c.WorldRight = 461000.5, c.WorldBottom = 4499000, c.WorldTop = 4511000.125;
  std::mt19937_64 random(20240506);
  const auto real = [&random](double scale) {
    return static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) / 1e9 * scale;
  };
  const auto layer = [&random] { return static_cast<int32_t>(random() % 4); };
  const QString texts[] = {QStringLiteral("12.3"), QStringLiteral("  \u0130skele\r\nba\u015F\u0131 "),
                           QString(), QStringLiteral("\u20AC \u00E9 \u4E2D")};
  for (int i = 0; i < n; ++i) {
    const double x = 450000 + real(5000), y = 4500000 + real(5000);
    const auto colour = static_cast<TColor>(random() % 0x1000000);
    switch (random() % 12) {
      case 0: {
        auto& s = Add<TKLine>(c, stLine, layer(), colour, 1);
        s.X1 = x, s.Y1 = y, s.X2 = x + real(10), s.Y2 = y + real(10);
        break;
      }
      case 1: {
        auto& s = Add<TKCircle>(c, stCircle, layer(), clBtnFace, 2);
        s.CenterX = x, s.CenterY = y, s.Radius = real(1e-3);
        break;
      }
      case 2:
      case 3: {
        auto& s = Add<TKPoint>(c, stPoint, layer(), colour, 3);
        s.X = x, s.Y = y, s.Z = real(60);
        break;
      }
      case 4: {
        auto& s = Add<TKText>(c, stText, layer(), colour, 1);
        s.X = x, s.Y = y, s.Height = real(20), s.Angle = real(360), s.Bold = i % 2, s.Italic = i % 3 == 0;
        s.FontIndex = static_cast<int32_t>(random() % 5) - 1;
        s.FontName = i % 5 == 0 ? QStringLiteral("Times New Roman") : QStringLiteral("Tahoma");
        s.Content = texts[random() % 4];
        break;
      }
      case 5:
      case 6: {
        const int32_t codes[] = {stPolyline, stPolygon, stSpline, stArc};
        auto& s = Add<TKPolyline>(c, codes[random() % 4], layer(), colour, 1);
        s.Closed = random() % 2;
        const int vertices = static_cast<int>(random() % 41);
        for (int v = 0; v < vertices; ++v) s.Vertices.emplace_back(x + real(100), y + real(1e7));
        break;
      }
      case 7: {
        auto& s = Add<TKArc>(c, stArc, layer(), colour, 1);
        s.X1 = x, s.Y1 = y, s.X2 = x + 1, s.Y2 = y + 2, s.X3 = real(1e12), s.Y3 = real(1e-9);
        break;
      }
      case 8: {
        auto& s = Add<TKRectangle>(c, stRectangle, layer(), colour, 1);
        s.X1 = x, s.Y1 = y, s.X2 = x + real(50), s.Y2 = y + real(50);
        s.BrushColor = colour ^ 0xFFFF, s.BrushStyle = static_cast<uint8_t>(random() % 8),
        s.ExtraValue = real(1);
        break;
      }
      case 9: {
        auto& s = Add<TKEllipse>(c, i % 2 ? stEllipse : 4, layer(), colour, 1);
        s.X1 = x, s.Y1 = y, s.X2 = x + real(5), s.Y2 = y + real(5);
        break;
      }
      case 10:  // codes and classes that give no record
        Add<TKLine>(c, static_cast<int32_t>(random() % 2 ? 2 : stText), 0, 0, 1);
        break;
      default:
        Add<TKRectangle>(c, stEllipse, layer(), colour, 1);
        break;
    }
  }
}

class LayoutFileBytes : public layout_test::LayoutFileTest {
 protected:
  std::string Written(const CanvasModel& c) {
    const QString file = dir_.filePath(QStringLiteral("map.vxn"));
    QString error;
    EXPECT_TRUE(WriteLayoutFile(c, file, error)) << error.toStdString();
    return ReadBytes(file);
  }
};

}  // namespace

TEST_F(LayoutFileBytes, EqualTheWholeTextCompressedInOnePass) {
  const struct {
    const char* name;
    std::function<void(CanvasModel&)> fill;
  } maps[] = {
      {"new canvas", [](CanvasModel&) {}},
      {"one shape of each kind", [](CanvasModel& c) { FillMixedMap(c, 12); }},
      {"a long polyline", [](CanvasModel& c) {
         std::vector<QPointF> vertices;
         for (int i = 0; i < 200000; ++i) vertices.emplace_back(450000 + i * 0.01, 4500000 - i * 0.02);
         c.DrawPolyline(vertices, 0, false);
       }},
      {"mixed map of 150,000 shapes", [](CanvasModel& c) { FillMixedMap(c, 150000); }},
  };
  for (const auto& map : maps) {
    CanvasModel c;
    map.fill(c);
    EXPECT_EQ(Written(c), WholeTextFile(c)) << map.name;
  }
}

TEST_F(LayoutFileBytes, FixedMapGivesTheBytesOfTheWriterBefore) {
  CanvasModel c;
  FillMixedMap(c, 20000);
  const std::string bytes = Written(c);
  EXPECT_EQ(bytes.size(), 1307176u);
  EXPECT_EQ(
      QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString(),
      "392ca6b38ea59717c7477de7deea64b7cf10be3bbff17c93df82807cadaa624d");
}

TEST(LayoutDeflater, PiecesOfAnySizeGiveTheStreamOfTheWholeText) {
  CanvasModel c;
  FillMixedMap(c, 30000);
  const std::string text = BuildLayoutText(c, May6th());
  const std::string whole = OnePassZlib(text);
  for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{65536}, std::size_t{4093}, std::size_t{7}}) {
    std::string stream;
    std::size_t blocks = 0;
    LayoutDeflater deflater([&](std::string_view bytes) {
      stream += bytes;
      ++blocks;
      return true;
    });
    for (std::size_t at = 0; at < text.size(); at += piece)
      ASSERT_TRUE(deflater.Add(std::string_view(text).substr(at, piece)));
    ASSERT_TRUE(deflater.Finish());
    EXPECT_EQ(stream, whole) << "pieces of " << piece << " bytes";
    EXPECT_GT(blocks, 1u);
  }
}

TEST_F(LayoutFileBytes, AFullDiskWhileCompressingLeavesThePreviousLayout) {
  const QString file = Path(QStringLiteral("last.vxn"));
  WriteBytes(file, "the previous layout");
  CanvasModel c;
  FillMixedMap(c, 150000);
  // The disk fills up after the first blocks, while text is still being made.
  std::atomic<int> writes{0};
  SetAtomicWriteCheck([&writes](std::string_view) { return ++writes < 3; });
  QString error;
  EXPECT_FALSE(WriteLayoutFile(c, file, error));
  EXPECT_TRUE(error.contains(file)) << error.toStdString();
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(ReadBytes(file), "the previous layout");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("last.vxn")});
}
