// The map's DXF export copies nothing of the drawing: the heap above the
// drawing, seen at every piece written, stays within a few of the file's
// pieces of 256 KB however many shapes there are; and the file is the map
// of the start while the map timer adds track points and redraws the vessel.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QTimer>
#include <algorithm>
#include <functional>

#include "DxfTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfWriter.h"

namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct Case {
  const char* name;
  std::function<bool(TTavmorCanvas&, const QString&)> write;
};

}  // namespace

TEST(DxfExport, CopiesNothingOfTheDrawing) {
  const Case cases[] = {
      {"the map's export", [](TTavmorCanvas& map, const QString& file) { return map.DXFSave(file) == 1; }},
      {"the file writer", [](TTavmorCanvas& map, const QString& file) { return WriteDxfFile(map, file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTavmorCanvas map;
    const int32_t layer = map.LayerOpen("track_fix");
    for (int i = 0; i < 200000; ++i)
      map.DrawPolyline({{450000.0 + i, 4500000.0}, {450001.0 + i, 4500002.0}, {450002.0 + i, 4500001.0}}, layer,
                       false);
    const int32_t vessel = map.LayerOpen("~~Tavmor Vessel");
    map.DrawCircle(450000, 4500000, 5, vessel);
    map.DrawLine(450000, 4500000, 450000, 4500015, vessel);
    const std::string atTheStart = BuildDxfText(map);
    const std::size_t drawn = HeapInUse();
    // The map timer goes on, adding track points and drawing the vessel anew.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      map.CadClearShapes(vessel);
      map.DrawCircle(450001, 4500001, 5, vessel);
      map.DrawLine(450001, 4500001, 450001, 4500016, vessel);
      map.DrawPoint(0, 0, layer);
    });
    tick.start(0);
    dxf_test::Folder folder;
    std::size_t peak = drawn;
    SetAtomicWriteCheck([&](std::string_view) {
      peak = std::max(peak, HeapInUse());
      return true;
    });
    const QString path = folder.Path("map.dxf");
    const bool written = c.write(map, path);
    SetAtomicWriteCheck({});
    ASSERT_TRUE(written);
    // A copy of the shapes alone would take about 15 MB.
    EXPECT_LT(peak - drawn, std::size_t{4} << 20);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
    EXPECT_TRUE(bytes == atTheStart);  // too long to show, or to set side by side
  }
}
