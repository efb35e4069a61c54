// A drawing from ezdxf with values no double holds, imported onto the map:
// the entities that carry them are left out and counted in the message, and
// Zoom Extents and the painted map are those of the readable drawing alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

#include "DxfOracle.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfReader.h"

namespace {

// One LINE, and with `broken` the entities that ezdxf writes with "inf" or
// with values whose shapes overflow: an ellipse of axes 1e308, an arc of
// radius inf, a circle at 1e308 of radius 1e308 and a block insert scaled by
// 1e308, whose line would end at infinity and NaN.
std::string WriteDrawing(const QString& folder, bool broken) {
  const std::string path = folder.toStdString() + "/site.dxf";
  std::string script = std::string(dxf_oracle::kPython) +
                       " -c \"import ezdxf, sys\n"
                       "d = ezdxf.new('R2000'); m = d.modelspace()\n"
                       "b = d.blocks.new('Mark'); b.add_line((0, 0), (2, 0))\n"
                       "m.add_line((0, 0), (100, 50))\n";
  if (broken)
    script +=
        "m.add_ellipse((10, 10), major_axis=(1e308, 1e308, 0), ratio=0.5)\n"
        "m.add_arc((20, 20), radius=float('inf'), start_angle=0, end_angle=90)\n"
        "m.add_circle((1e308, 0), radius=1e308)\n"
        "m.add_blockref('Mark', (50, 25), dxfattribs={'xscale': 1e308})\n";
  script += "d.saveas(sys.argv[1])\" '" + path + "'";
  EXPECT_EQ(std::system(script.c_str()), 0) << script;
  return path;
}

struct Map {
  TTavmorCanvas canvas;
  Map() {
    canvas.resize(400, 300);
    canvas.ResizeView(400, 300);
  }
  QImage Picture() {
    QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
    QPainter painter(&image);
    canvas.Paint(painter);
    return image;
  }
};

}  // namespace

TEST(DxfMap, EntitiesWithValuesThatAreNotFiniteStayOffTheMap) {
  REQUIRE_EZDXF();
  QTemporaryDir brokenFolder, readableFolder;
  const std::string broken = WriteDrawing(brokenFolder.path(), true);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(broken, bytes));
  ASSERT_NE(bytes.find("\ninf\n"), std::string::npos) << "ezdxf wrote no inf";

  ScopedScriptedDialogs dialogs;
  Map withBroken, readable;
  EXPECT_EQ(withBroken.canvas.DXFLoad(QString::fromStdString(broken)), 1);
  ASSERT_EQ(dialogs->MessageCount(), 1);
  EXPECT_EQ(dialogs->Calls().back().text.toStdString(),
            "Imported 1 shape from " + broken + "; 4 entities could not be read and were skipped.");
  EXPECT_EQ(readable.canvas.DXFLoad(QString::fromStdString(WriteDrawing(readableFolder.path(), false))), 1);
  EXPECT_EQ(dialogs->MessageCount(), 1);

  for (const auto& shape : withBroken.canvas.Shapes) EXPECT_TRUE(FiniteGeometry(*shape));
  // Zoom Extents, from elsewhere, comes back to the readable drawing.
  for (Map* map : {&withBroken, &readable}) {
    map->canvas.WorldSet(-5000, 5000, 5000, -5000);
    map->canvas.WorldExtents();
  }
  for (const double edge : {withBroken.canvas.WorldLeft, withBroken.canvas.WorldRight,
                            withBroken.canvas.WorldBottom, withBroken.canvas.WorldTop})
    EXPECT_TRUE(std::isfinite(edge));
  EXPECT_EQ(withBroken.canvas.WorldLeft, readable.canvas.WorldLeft);
  EXPECT_EQ(withBroken.canvas.WorldRight, readable.canvas.WorldRight);
  EXPECT_EQ(withBroken.canvas.WorldBottom, readable.canvas.WorldBottom);
  EXPECT_EQ(withBroken.canvas.WorldTop, readable.canvas.WorldTop);
  EXPECT_TRUE(withBroken.Picture() == readable.Picture()) << "the left-out entities show on the map";
}
