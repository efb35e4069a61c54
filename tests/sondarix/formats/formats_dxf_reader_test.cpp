// The DXF reader on hand-made drawings: value conversions, the load as a
// whole (layer, messages, damaged files), pair structure, blocks and every
// entity handler's rules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "DxfTestSupport.h"
#include "exchange/DxfPairStream.h"
#include "exchange/DxfValues.h"
#include "platform/FileDescriptor.h"
#include "sondarix/formats/AciColor.h"
#include "sondarix/formats/DxfText.h"
#include "tests/support/PermissionsEnforced.h"

using dxf_test::Lines;
using dxf_test::Load;
using dxf_test::ShapeAt;
using dxf_test::WithEntities;

namespace {

TColor Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

const TKLayer& DxfLayer(const CanvasModel& canvas) {
  const TKLayer* layer = canvas.FindLayer(canvas.CurrentDxfLayer);
  if (!layer) throw std::runtime_error("no DXF layer");
  return *layer;
}

}  // namespace

TEST(DxfValues, ConversionsAsTheCLibraryReadsThemButDecimalOnly) {
  const struct {
    const char* text;
    double real;
    int32_t integer;
  } cases[] = {
      {"12.5", 12.5, 12},        {"  -3.25e2xyz", -325, -3}, {"+7", 7, 7},
      {"1e", 1, 1},              {".5", 0.5, 0},             {"5.", 5, 5},
      {"nan", 0, 0},             {"inf", 0, 0},              {"0x1A", 0, 0},
      {"", 0, 0},                {"-", 0, 0},                {"1e999", 0, 1},
      {"99999999999", 99999999999.0, 2147483647},            {"-99999999999", -99999999999.0, -2147483648},
      {"4500000.123456", 4500000.123456, 4500000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DxfReal(c.text), c.real) << c.text;
    EXPECT_EQ(DxfInteger(c.text), c.integer) << c.text;
  }
  // Texts that stand for a value no double holds are told apart from texts
  // that are no number; both read as 0.
  const struct {
    const char* text;
    bool nonFinite;
  } finiteness[] = {
      {"1e308", false}, {"1e309", true},    {"-1e999", true},   {"1e-999", false}, {"inf", true},
      {"-INF", true},   {"Infinity", true}, {" +nan", true},    {"NaN(1)", true},  {"in", false},
      {"abc", false},   {"", false},        {".inf", false},    {"1inf", false},
  };
  for (const auto& c : finiteness) {
    bool nonFinite = false;
    const double value = DxfReal(c.text, nonFinite);
    EXPECT_EQ(nonFinite, c.nonFinite) << c.text;
    if (c.nonFinite) {
      EXPECT_EQ(value, 0) << c.text;
    }
  }
  EXPECT_EQ(TrimDxfLine(" \t\r LINE \r"), "LINE");
  EXPECT_EQ(TrimDxfLine("\v0\f"), "\v0\f");  // only blank, tab and CR are trimmed
}

TEST(DxfValues, AciColours) {
  EXPECT_EQ(AciToColor(1), 0x0000FF);
  EXPECT_EQ(AciToColor(4), 0xFFFF00);
  EXPECT_EQ(AciToColor(5), 0xFF0000);
  EXPECT_EQ(AciToColor(7), 0xFFFFFF);
  EXPECT_EQ(AciToColor(9), 0xC0C0C0);
  EXPECT_EQ(AciToColor(10), Rgb(170, 114, 18));
  EXPECT_EQ(AciToColor(255), Rgb(239, 219, 203));
  for (const int none : {0, 256, 300, -1, -7}) EXPECT_EQ(AciToColor(none), -1) << none;
}

TEST(DxfText, MtextCodesAndDecoding) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\fArial|b1|i0;Title", "Title"},
      {"{\\H2.5x;Big}", "{Big}"},
      {"Line1\\PLine2", "Line1 Line2"},
      {"a\\\\b", "a\\b"},
      {"\\U+00B0 and \\~", "\\U+00B0 and  "},
      {"Buoy\\~7", "Buoy 7"},
      {"\\pxqc;\\fArial|b0|i0|c0|p34;Depth\\Pcontour", "Depth contour"},
      {"\\Lunder\\l", "under\\l"},
      {"\\Hnever ends", "ends"},
      {"\\Hno terminator", "terminator"},
      {"\\W0.8", ""},
      {"trailing\\", "trailing\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripMtextCodes(c.in), c.out) << c.in;
  EXPECT_EQ(DecodeDxfText("\xC5\x9E" "amand\xC4\xB1ra"), QStringLiteral("Şamandıra"));
  EXPECT_EQ(DecodeDxfText("\xDE" "amand\xFDra"), QStringLiteral("Şamandıra"));  // Windows-1254
}

TEST(DxfLoad, MissingUnopenableAndSectionlessFiles) {
  CanvasModel canvas;
  const int layers = static_cast<int>(canvas.Layers.size());
  dxf_test::Folder folder;
  DxfLoadResult result = LoadDxfFile(canvas, folder.Path("absent.dxf"));
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(result.message.isEmpty());
  EXPECT_EQ(static_cast<int>(canvas.Layers.size()), layers);

  // A folder is no file; a file that cannot be opened says so. Either way
  // the DXF layer keeps its shapes.
  canvas.CurrentDxfLayer = canvas.LayerOpen("_dxf_site.dxf");
  canvas.DrawLine(0, 0, 1, 1, canvas.CurrentDxfLayer);
  QDir(folder.Path({})).mkdir("site.dxf");
  result = LoadDxfFile(canvas, folder.Path("site.dxf"));
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(result.message.isEmpty());
  EXPECT_EQ(canvas.Shapes.size(), 1u);
  {
    const PermissionsEnforced enforced;
    const QString locked = folder.Write("locked.dxf", WithEntities(Lines({"0", "LINE"})));
    QFile::setPermissions(locked, QFileDevice::Permissions{});
    canvas.CurrentDxfLayer = canvas.LayerOpen("_dxf_locked.dxf");
    canvas.DrawLine(0, 0, 1, 1, canvas.CurrentDxfLayer);
    result = LoadDxfFile(canvas, locked);
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(result.message.startsWith("DXF load failed: cannot open "));
    EXPECT_EQ(canvas.Shapes.size(), 2u);
  }

  // Only HEADER and TABLES; a binary file.
  const std::string noEntities =
      Lines({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "ENDSEC", "0", "EOF"});
  const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(300, '\x01');
  for (const std::string& text : {noEntities, binary}) {
    CanvasModel fresh;
    fresh.DrawLine(5, 5, 6, 6, 0);
    result = Load(fresh, text);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, "DXF load failed: ENTITIES section not found");
    const TKLayer& layer = DxfLayer(fresh);
    EXPECT_EQ(layer.Name, "_dxf_site.dxf");
    EXPECT_EQ(fresh.CurrentLayer, layer.Id);
    EXPECT_TRUE(layer.Visible && layer.Locked);
    EXPECT_EQ(fresh.Shapes.size(), 1u);
  }
}

TEST(DxfLoad, LayerIsEmptiedOnReloadAndWorldFitted) {
  CanvasModel canvas;
  const int32_t other = canvas.LayerOpen("survey");
  canvas.DrawLine(100, 100, 200, 300, other);
  const std::string text = WithEntities(Lines({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "10"}));
  dxf_test::Folder a, b;
  EXPECT_TRUE(LoadDxfFile(canvas, a.Write("a.dxf", text)).loaded);
  EXPECT_TRUE(LoadDxfFile(canvas, b.Write("a.dxf", text)).loaded);
  EXPECT_EQ(canvas.Shapes.size(), 2u);  // the survey line and one DXF line
  EXPECT_EQ(canvas.Shapes[1]->LayerId, canvas.LayerFindByName("_dxf_a.dxf"));
  EXPECT_LT(canvas.WorldLeft, 0);
  EXPECT_GT(canvas.WorldTop, 300);

  // An ENTITIES section with nothing supported: false, the world still fitted.
  canvas.WorldSet(0, 1, 1, 0);
  EXPECT_FALSE(Load(canvas, WithEntities(Lines({"0", "HATCH", "8", "0"}))).loaded);
  EXPECT_GT(canvas.WorldTop, 300);
}

TEST(DxfLoad, PairStructureAndOddLines) {
  // A byte-order mark, padded code lines, lower-case and padded type names,
  // "0.0" and "00" as code lines, unknown entities whose values name
  // supported types, and the end of the file inside an entity; the lines
  // ended by CR LF, LF or CR alone, as Geodarix reads them too.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
    const std::string entities =
        Lines({"  0", "LINE \t", "10", "1", "20", "2", "11", "3", "21", "4",      //
               "0", "line", "10", "9", "20", "9",                                  // lower case: skipped
               "0", "HATCH", "8", "CIRCLE", "2", "ENDSEC", "1", "LINE",            // values are no types
               "0", "CIRCLE", "0.0", "LINE", "00", "ARC", "10", "5", "40", "2",    // "0.0", "00": plain pairs
               "0", "POINT", "10", "7"},
              end);
    CanvasModel canvas;
    const std::string text = "\xEF\xBB\xBF" + Lines({"0", "SECTION", "2", "\tENTITIES"}, end) + entities;
    ASSERT_TRUE(Load(canvas, text).loaded);
    ASSERT_EQ(canvas.Shapes.size(), 3u);
    const auto& line = ShapeAt<TKLine>(canvas, 0);
    EXPECT_EQ(line.X1, 1);
    EXPECT_EQ(line.Y2, 4);
    const auto& circle = ShapeAt<TKCircle>(canvas, 1);
    EXPECT_EQ(circle.CenterX, 5);
    EXPECT_EQ(circle.Radius, 2);
    const auto& point = ShapeAt<TKPoint>(canvas, 2);  // cut off by the end of the file
    EXPECT_EQ(point.X, 7);
    EXPECT_EQ(point.Y, 0);
  }
}

TEST(DxfLoad, DamagedFilesEndWithAMessage) {
  // Tables and blocks come first, so the damage is met while reading the entities.
  std::string longLine = Lines({"0", "SECTION", "2", "TABLES", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS",
                                "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "11", "1", "21",
                                "1", "0", "TEXT", "1"});
  longLine += std::string(2u << 20, 'x') + "\n";
  longLine += Lines({"0", "ENDSEC", "0", "EOF"});
  CanvasModel canvas;
  const DxfLoadResult result = Load(canvas, longLine);
  EXPECT_FALSE(result.loaded);
  EXPECT_TRUE(result.message.startsWith("DXF load failed: ")) << result.message.toStdString();
  EXPECT_TRUE(result.message.contains("longer than 1 MiB")) << result.message.toStdString();
  EXPECT_EQ(canvas.Shapes.size(), 1u);  // what was read before the damage stays

  // A text that is no number reads as 0; "nan" and "inf" stand for values
  // no double holds, and their line is left out.
  CanvasModel other;
  const DxfLoadResult read = Load(other, WithEntities(Lines({"0", "LINE", "10", "x", "20", "-", "11", "1", "21", "2",
                                                             "0", "LINE", "10", "nan", "20", "inf", "11", "-NaN"})));
  ASSERT_TRUE(read.loaded);
  ASSERT_EQ(other.Shapes.size(), 1u);
  const auto& line = ShapeAt<TKLine>(other, 0);
  EXPECT_EQ(line.X1, 0);
  EXPECT_EQ(line.Y1, 0);
  EXPECT_EQ(line.X2, 1);
  EXPECT_EQ(line.Y2, 2);
  EXPECT_TRUE(read.message.endsWith("; 1 entity could not be read and was skipped.")) << read.message.toStdString();
  EXPECT_TRUE(std::isfinite(other.WorldLeft) && std::isfinite(other.WorldTop));
}

TEST(DxfLoad, LayerTableColoursTheOneDxfLayer) {
  const auto layers = [](std::initializer_list<std::string_view> entries) {
    return Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2"}) + Lines(entries) +
           Lines({"0", "ENDTAB", "0", "ENDSEC"});
  };
  const std::string entities = Lines({"0", "LINE", "8", "WALLS", "0", "LINE", "62", "0", "0", "LINE", "62", "5",
                                      "0", "LINE", "62", "256"});
  const struct {
    std::string table;
    TColor layer;
  } cases[] = {
      {layers({"0", "LAYER", "2", "0", "62", "7", "0", "LAYER", "2", "WALLS", "62", "1"}), clRed},
      {layers({"0", "LAYER", "2", "WALLS", "62", "1", "0", "LAYER", "2", "0", "62", "7"}), clWhite},
      {layers({"0", "LAYER", "2", "WALLS", "62", "1", "0", "LAYER", "2", "OFF", "62", "-7"}), clRed},
      {layers({"0", "LAYER", "2", "WALLS", "62", "1", "0", "LAYER", "2", "X", "62", "256"}), clRed},
      {layers({"0", "LAYER", "2", "WALLS", "0", "LAYER", "62", "1"}), clWhite},  // no 62: white; no name: nothing
      {layers({"0", "LAYER", "2", "A", "62", "3", "0", "LAYER", "2", "B", "70", "0", "62", "30"}), AciToColor(30)},
      {"", clBlack},
  };
  for (const auto& c : cases) {
    CanvasModel canvas;
    ASSERT_TRUE(Load(canvas, WithEntities(entities, c.table)).loaded);
    EXPECT_EQ(DxfLayer(canvas).PenColor, c.layer) << c.table;
    ASSERT_EQ(canvas.Shapes.size(), 4u);
    EXPECT_EQ(canvas.Shapes[0]->PenColor, c.layer);
    EXPECT_EQ(canvas.Shapes[1]->PenColor, c.layer);
    EXPECT_EQ(canvas.Shapes[2]->PenColor, clBlue);
    EXPECT_EQ(canvas.Shapes[3]->PenColor, c.layer);
    for (const auto& shape : canvas.Shapes) EXPECT_EQ(shape->LayerId, canvas.CurrentDxfLayer);
  }
}

TEST(DxfLoad, BlocksAndInserts) {
  // ENDBLK entries end with the pair 8 / 0 as ezdxf writes them; a block
  // holds lines only; a BLOCK without ENDBLK is dropped.
  const std::string blocks = Lines({
      "0", "SECTION", "2", "BLOCKS",                                                       //
      "0", "BLOCK", "8", "0", "2", "Door", "70", "0", "10", "10", "20", "10", "30", "0",  //
      "0", "CIRCLE", "10", "0", "40", "5",                                                 //
      "0", "LINE", "8", "X", "62", "1", "10", "10", "20", "10", "11", "11", "21", "10",   //
      "0", "ENDBLK", "5", "1F", "8", "0",                                                  //
      "0", "BLOCK", "2", "Empty", "0", "ENDBLK", "8", "0",                                //
      "0", "BLOCK", "2", "Lost", "0", "LINE", "11", "1",                                  //
      "0", "ENDBLK", "8", "0", "0", "ENDBLK", "8", "0",                                    // one stored, one ignored
      "0", "BLOCK", "2", "Open", "0", "LINE", "11", "1",                                  //
      "0", "ENDSEC"});
  const std::string entities = Lines({
      "0", "INSERT", "2", "Door", "10", "100", "20", "0", "41", "2", "42", "2", "50", "90",  //
      "0", "INSERT", "2", "Door", "62", "1", "10", "0", "20", "0", "41", "-1",            //
      "0", "INSERT", "2", "DOOR",                                                          // case counts
      "0", "INSERT", "2", "Empty",                                                         //
      "0", "INSERT", "2", "Open",                                                          //
      "0", "INSERT", "2", "Door", "62", "256", "70", "3", "71", "2"});
  CanvasModel canvas;
  ASSERT_TRUE(Load(canvas, WithEntities(entities, blocks)).loaded);
  ASSERT_EQ(canvas.Blocks.size(), 3u);
  EXPECT_EQ(canvas.Blocks[0]->Name, "Door");
  EXPECT_EQ(canvas.Blocks[0]->Shapes.size(), 1u);
  EXPECT_EQ(canvas.Blocks[1]->Name, "Empty");
  EXPECT_EQ(canvas.Blocks[2]->Name, "Lost");
  EXPECT_EQ(FindDxfBlock(canvas.Blocks, "DOOR"), nullptr);

  ASSERT_EQ(canvas.Shapes.size(), 3u);
  const auto& rotated = ShapeAt<TKLine>(canvas, 0);
  EXPECT_NEAR(rotated.X1, 100, 1e-12);
  EXPECT_NEAR(rotated.Y1, 0, 1e-12);
  EXPECT_NEAR(rotated.X2, 100, 1e-12);
  EXPECT_NEAR(rotated.Y2, 2, 1e-12);
  EXPECT_EQ(rotated.PenColor, clBlack);  // the block line's own colour
  const auto& mirrored = ShapeAt<TKLine>(canvas, 1);
  EXPECT_EQ(mirrored.X2, -1);
  EXPECT_EQ(mirrored.PenColor, clRed);
  EXPECT_EQ(ShapeAt<TKLine>(canvas, 2).PenColor, clBlack);  // 256: by block
  EXPECT_NE(canvas.Shapes[0]->Id, canvas.Shapes[2]->Id);
}

TEST(DxfLoad, InsertsPreferTheBlocksOfTheirOwnFile) {
  const auto drawing = [](std::string_view x2) {
    return WithEntities(Lines({"0", "INSERT", "2", "Mark"}),
                        Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "Mark", "0", "LINE", "11",
                               x2, "0", "ENDBLK", "0", "ENDSEC"}));
  };
  CanvasModel canvas;
  ASSERT_TRUE(Load(canvas, drawing("1"), "first.dxf").loaded);
  ASSERT_TRUE(Load(canvas, drawing("2"), "second.dxf").loaded);
  EXPECT_EQ(ShapeAt<TKLine>(canvas, 1).X2, 2);
  EXPECT_EQ(canvas.Blocks.size(), 2u);
  ASSERT_NE(FindDxfBlock(canvas.Blocks, "Mark"), nullptr);
  EXPECT_EQ(FindDxfBlock(canvas.Blocks, "Mark")->Shapes.size(), 1u);
  // A file without blocks of its own still finds the earlier ones.
  ASSERT_TRUE(Load(canvas, WithEntities(Lines({"0", "INSERT", "2", "Mark"})), "third.dxf").loaded);
  EXPECT_EQ(ShapeAt<TKLine>(canvas, 2).X2, 1);
}

TEST(DxfLoad, ArcsAndEllipses) {
  const std::string entities = Lines({
      "0", "ARC", "10", "1", "20", "2", "40", "3",                    // full circle, open
      "0", "ARC", "40", "1", "50", "270", "51", "90", "62", "3",      // 180 degrees through 0
      "0", "ARC", "40", "1", "50", "90", "51", "90",                  // sweep 0
      "0", "ELLIPSE",                                                  // defaults: closed
      "0", "ELLIPSE", "10", "5", "20", "5", "11", "0", "21", "10", "40", "0.5", "41", "0", "42", "3.141592653589793",
      "0", "ELLIPSE", "11", "1", "41", "4", "42", "1"});
  CanvasModel canvas;
  ASSERT_TRUE(Load(canvas, WithEntities(entities)).loaded);
  ASSERT_EQ(canvas.Shapes.size(), 6u);
  const auto& full = ShapeAt<TKPolyline>(canvas, 0);
  EXPECT_EQ(full.TypeCode, stPolyline);
  EXPECT_FALSE(full.Closed);
  ASSERT_EQ(full.PointCount(), 21);
  EXPECT_NEAR(full.PointX(20), full.PointX(0), 1e-12);
  EXPECT_NEAR(full.PointY(20), full.PointY(0), 1e-12);
  const auto& half = ShapeAt<TKPolyline>(canvas, 1);
  EXPECT_NEAR(half.PointY(0), -1, 1e-12);
  EXPECT_NEAR(half.PointX(10), 1, 1e-12);
  EXPECT_NEAR(half.PointY(20), 1, 1e-12);
  EXPECT_EQ(half.PenColor, clLime);
  const auto& flat = ShapeAt<TKPolyline>(canvas, 2);
  EXPECT_EQ(flat.PointX(0), flat.PointX(20));
  const auto& ellipse = ShapeAt<TKPolyline>(canvas, 3);
  EXPECT_EQ(ellipse.TypeCode, stPolygon);
  EXPECT_TRUE(ellipse.Closed);
  EXPECT_EQ(ellipse.PointCount(), 37);
  const auto& upright = ShapeAt<TKPolyline>(canvas, 4);
  EXPECT_EQ(upright.TypeCode, stPolyline);
  EXPECT_NEAR(upright.PointX(0), 5, 1e-12);
  EXPECT_NEAR(upright.PointY(0), 15, 1e-12);
  EXPECT_NEAR(upright.PointX(18), 0, 1e-12);  // b = 5 at t = pi / 2, turned by 90 degrees
  const auto& clockwise = ShapeAt<TKPolyline>(canvas, 5);
  EXPECT_FALSE(clockwise.Closed);
  EXPECT_NEAR(clockwise.PointX(0), std::cos(4.0), 1e-12);
  EXPECT_NEAR(clockwise.PointX(36), std::cos(1.0), 1e-12);
}

// A value no double holds, as a writer spells it ("inf", "nan", 1e999) or as
// the shape's own arithmetic makes it from huge values, leaves its entity
// out: it is counted in the load's message, and no NaN or infinite vertex
// reaches the map, whose extents stay those of the readable drawing.
TEST(DxfLoad, EntitiesWithValuesThatAreNotFiniteAreSkippedAndCounted) {
  const auto blocks = [](const std::string& more) {
    return Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "Mark", "0", "LINE", "10", "1", "11", "2", "0",
                  "ENDBLK"}) +
           more + Lines({"0", "ENDSEC"});
  };
  const struct {
    const char* name;
    std::string entity;
  } cases[] = {
      {"ellipse of axes 1e308", Lines({"0", "ELLIPSE", "11", "1e308", "21", "1e308", "40", "0.5"})},
      {"arc of radius inf", Lines({"0", "ARC", "40", "inf", "50", "0", "51", "90"})},
      {"arc whose vertices overflow", Lines({"0", "ARC", "10", "1.7e308", "40", "1e308"})},
      {"arc whose sweep overflows", Lines({"0", "ARC", "40", "1", "50", "-1.7e308", "51", "1.7e308"})},
      {"circle of radius nan", Lines({"0", "CIRCLE", "40", "nan"})},
      {"circle whose box overflows", Lines({"0", "CIRCLE", "10", "1.5e308", "40", "1e308"})},
      {"line beyond the double range", Lines({"0", "LINE", "10", "1e999", "11", "1"})},
      {"point at -inf", Lines({"0", "POINT", "10", "-inf", "20", "0"})},
      {"text of height inf", Lines({"0", "TEXT", "40", "inf", "1", "Depth"})},
      {"text whose box overflows", Lines({"0", "TEXT", "10", "1.7e308", "40", "1e308", "1", "Depth"})},
      {"solid with a nan corner", Lines({"0", "SOLID", "11", "1", "12", "nan", "13", "2"})},
      {"spline with an infinite control point", Lines({"0", "SPLINE", "10", "0", "20", "0", "10", "inf", "20", "1"})},
      {"lightweight polyline", Lines({"0", "LWPOLYLINE", "10", "0", "20", "0", "10", "1", "20", "NaN"})},
      {"polyline vertex", Lines({"0", "POLYLINE", "0", "VERTEX", "10", "0", "0", "VERTEX", "10", "inf", "0", "SEQEND"})},
      {"insert scaled to overflow", Lines({"0", "INSERT", "2", "Mark", "41", "1e308", "10", "1e308"})},
      {"insert of rotation nan", Lines({"0", "INSERT", "2", "Mark", "50", "nan"})},
  };
  const std::string good = Lines({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "20"});
  CanvasModel alone;
  ASSERT_TRUE(Load(alone, WithEntities(good)).loaded);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasModel canvas;
    const DxfLoadResult result = Load(canvas, WithEntities(c.entity + good + c.entity, blocks({})));
    EXPECT_TRUE(result.loaded);
    ASSERT_EQ(canvas.Shapes.size(), 1u);
    EXPECT_EQ(ShapeAt<TKLine>(canvas, 0).Y2, 20);
    EXPECT_TRUE(result.message.startsWith("Imported 1 shape from /")) << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith("/site.dxf; 2 entities could not be read and were skipped."))
        << result.message.toStdString();
    canvas.WorldExtents();
    EXPECT_EQ(canvas.WorldLeft, alone.WorldLeft);
    EXPECT_EQ(canvas.WorldRight, alone.WorldRight);
    EXPECT_EQ(canvas.WorldBottom, alone.WorldBottom);
    EXPECT_EQ(canvas.WorldTop, alone.WorldTop);
  }

  // A block without a base point is left out whole, so nothing inserts it; a
  // block line that cannot be read is left out of its block.
  CanvasModel canvas;
  const DxfLoadResult result = Load(
      canvas,
      WithEntities(Lines({"0", "INSERT", "2", "Far", "0", "INSERT", "2", "Half", "0", "INSERT", "2", "Mark"}),
                   blocks(Lines({"0", "BLOCK", "2", "Far", "10", "inf", "0", "LINE", "11", "1", "0", "ENDBLK", "0",
                                 "BLOCK", "2", "Half", "0", "LINE", "11", "1", "0", "LINE", "11", "nan", "0",
                                 "ENDBLK"}))));
  ASSERT_EQ(canvas.Blocks.size(), 2u);
  EXPECT_EQ(canvas.Blocks[0]->Name, "Mark");
  EXPECT_EQ(canvas.Blocks[1]->Name, "Half");
  EXPECT_EQ(canvas.Blocks[1]->Shapes.size(), 1u);
  EXPECT_EQ(canvas.Shapes.size(), 2u);
  EXPECT_TRUE(result.message.endsWith("; 2 entities could not be read and were skipped.")) << result.message.toStdString();

  // Without a readable entity nothing is loaded, and the message says why.
  const DxfLoadResult none = Load(canvas, WithEntities(cases[0].entity));
  EXPECT_FALSE(none.loaded);
  EXPECT_TRUE(none.message.startsWith("Imported 0 shapes from ")) << none.message.toStdString();
  EXPECT_TRUE(none.message.endsWith("; 1 entity could not be read and was skipped.")) << none.message.toStdString();
}

TEST(DxfLoad, SolidsPointsSplinesAndLightweightPolylines) {
  const std::string entities = Lines({
      "0", "SOLID", "10", "0", "20", "0", "11", "10", "21", "0", "12", "0", "22", "10", "13", "10", "23", "10",
      "0", "TRACE", "10", "1", "20", "1", "11", "2", "21", "1", "12", "5", "22", "5", "13", "5", "23", "5",
      "0", "SOLID", "10", "1", "20", "1", "11", "2", "21", "1", "12", "3", "22", "3",
      "0", "POINT", "62", "1", "10", "4", "20", "5", "30", "6",
      "0", "SPLINE", "70", "11", "10", "0", "20", "0", "10", "1", "20", "2", "10", "3", "20", "2", "11", "9",
      "21", "9",
      "0", "SPLINE", "11", "0", "21", "0", "11", "1", "21", "1",     // fit points only: nothing
      "0", "SPLINE", "10", "0", "20", "0", "10", "1",                  // unequal counts: nothing
      "0", "LWPOLYLINE", "90", "999999999", "70", "129", "10", "1", "10", "2", "20", "3", "42", "0.5", "20", "7",
      "10", "4", "20", "5", "10", "8",
      "0", "LWPOLYLINE", "70", "128", "10", "1", "20", "1",            // one vertex: nothing
  });
  CanvasModel canvas;
  canvas.FontOpen("Arial,10,");
  ASSERT_TRUE(Load(canvas, WithEntities(entities)).loaded);
  ASSERT_EQ(canvas.Shapes.size(), 6u);
  const auto& square = ShapeAt<TKPolyline>(canvas, 0);
  EXPECT_EQ(square.TypeCode, stPolygon);
  EXPECT_EQ(square.Vertices, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(ShapeAt<TKPolyline>(canvas, 1).PointCount(), 3);
  EXPECT_EQ(ShapeAt<TKPolyline>(canvas, 2).Vertices, (std::vector<QPointF>{{1, 1}, {2, 1}, {0, 0}, {3, 3}}));
  const auto& point = ShapeAt<TKPoint>(canvas, 3);
  EXPECT_EQ(point.X, 4);
  EXPECT_EQ(point.PenColor, DxfLayer(canvas).PenColor);
  const auto& spline = ShapeAt<TKPolyline>(canvas, 4);
  EXPECT_TRUE(spline.Closed);
  EXPECT_EQ(spline.Vertices, (std::vector<QPointF>{{0, 0}, {1, 2}, {3, 2}}));
  const auto& lw = ShapeAt<TKPolyline>(canvas, 5);
  EXPECT_TRUE(lw.Closed);
  EXPECT_EQ(lw.Vertices, (std::vector<QPointF>{{2, 3}, {4, 5}}));
}

TEST(DxfLoad, PolylinesHandBackTheEntityThatEndsThem) {
  const std::string entities = Lines({
      "0", "POLYLINE", "66", "1", "70", "1", "62", "2",                       //
      "0", "VERTEX", "8", "0", "10", "1", "20", "2", "70", "32",              //
      "0", "VERTEX", "42", "0.5",                                               // no coordinates: (0, 0)
      "0", "SEQEND", "8", "0",                                                  //
      "0", "POLYLINE", "0", "VERTEX", "10", "5", "20", "5", "0", "VERTEX", "10", "6", "20", "6",
      "0", "LINE", "11", "3", "21", "4",                                        // directly after the vertices
      "0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "SEQEND",               // one vertex: nothing
      "0", "POLYLINE", "0", "VERTEX", "10", "8", "20", "9", "0", "VERTEX", "10", "7"});  // cut off
  CanvasModel canvas;
  ASSERT_TRUE(Load(canvas, WithEntities(entities)).loaded);
  ASSERT_EQ(canvas.Shapes.size(), 4u);
  const auto& closed = ShapeAt<TKPolyline>(canvas, 0);
  EXPECT_EQ(closed.TypeCode, stPolygon);
  EXPECT_EQ(closed.PenColor, clYellow);
  EXPECT_EQ(closed.Vertices, (std::vector<QPointF>{{1, 2}, {0, 0}}));
  EXPECT_EQ(ShapeAt<TKPolyline>(canvas, 1).Vertices, (std::vector<QPointF>{{5, 5}, {6, 6}}));
  EXPECT_EQ(ShapeAt<TKLine>(canvas, 2).Y2, 4);
  EXPECT_EQ(ShapeAt<TKPolyline>(canvas, 3).Vertices, (std::vector<QPointF>{{8, 9}, {7, 0}}));
}

TEST(DxfLoad, TextsAndMtexts) {
  const std::string entities = Lines({
      "0", "TEXT", "10", "1", "20", "2", "40", "0", "50", "30", "1", "first", "1", "  Depth 5 m  ",
      "0", "TEXT", "40", "0.1", "1", "a",                                      //
      "0", "TEXT", "40", "0.11", "1", "\xDE" "amand\xFDra",                   // Windows-1254 bytes
      "0", "TEXT", "10", "3",                                                  // no text: nothing
      "0", "MTEXT", "40", "3", "3", "Part one, ", "3", "part two,\\P", "1", "\\H2;end",
      "0", "MTEXT", "1", "\\fArial|b1;",                                       // codes only: nothing
      "0", "MTEXT", "3", "chunk only", "1", "",                                //
      "0", "TEXT", "3", "no chunks for TEXT", "1", "\xC3\x9C" "nye"});
  CanvasModel canvas;
  ASSERT_TRUE(Load(canvas, WithEntities(entities)).loaded);
  ASSERT_EQ(canvas.Shapes.size(), 6u);
  const auto& depth = ShapeAt<TKText>(canvas, 0);
  EXPECT_EQ(depth.Content, "Depth 5 m");
  EXPECT_EQ(depth.Text, "Depth 5 m");
  EXPECT_EQ(depth.Height, 2.5);
  EXPECT_EQ(depth.Angle, 30);
  EXPECT_EQ(depth.FontIndex, -1);
  EXPECT_EQ(depth.FontName, "Arial");
  EXPECT_EQ(depth.Align, 0);
  EXPECT_EQ(depth.Justify, 2);
  EXPECT_EQ(depth.PenWidth, 1);
  EXPECT_EQ(ShapeAt<TKText>(canvas, 1).Height, 2.5);
  EXPECT_EQ(ShapeAt<TKText>(canvas, 2).Height, 0.11);
  EXPECT_EQ(ShapeAt<TKText>(canvas, 2).Content, QStringLiteral("Şamandıra"));
  EXPECT_EQ(ShapeAt<TKText>(canvas, 3).Content, "Part one, part two, end");
  EXPECT_EQ(ShapeAt<TKText>(canvas, 3).Height, 3);
  EXPECT_EQ(ShapeAt<TKText>(canvas, 4).Content, "chunk only");
  EXPECT_EQ(ShapeAt<TKText>(canvas, 5).Content, QStringLiteral("Ünye"));
}

namespace {

QStringList diagnostics;

void Collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (QByteArray(context.category) == "sondarix.dxf") diagnostics << text;
}

}  // namespace

TEST(DxfLoad, AtMostFiveDiagnosticLines) {
  QLoggingCategory::setFilterRules("sondarix.dxf.debug=true");
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  std::string entities = Lines({"0", "CIRCLE", "0", "LINE", "8", "WALLS"});
  for (int i = 0; i < 6; ++i) entities += Lines({"0", "LINE"});
  CanvasModel canvas;
  const bool loaded = Load(canvas, WithEntities(entities)).loaded;
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules({});
  ASSERT_TRUE(loaded);
  ASSERT_EQ(diagnostics.size(), 4);
  const QString id = QString::number(canvas.CurrentDxfLayer);
  EXPECT_EQ(diagnostics[0], "DXF LINE: layer='WALLS' lid=" + id + " visible=Y locked=Y");
  EXPECT_EQ(diagnostics[1], "DXF LINE: layer='0' lid=" + id + " visible=Y locked=Y");
}

TEST(DxfPairStream, FileAndMemoryReadTheSameLines) {
  std::string text = "\xEF\xBB\xBF";
  for (int i = 0; i < 200000; ++i) text += i % 2 ? " LINE\r\n" : "0\n";
  text += "last";
  dxf_test::Folder folder;
  const QByteArray path = QFile::encodeName(folder.Write("lines.dxf", text));
  FileDescriptor fd(::open(path.constData(), O_RDONLY));
  DxfPairStream file(fd.get()), memory(text);
  for (int pass = 0; pass < 2; ++pass) {
    int lines = 0;
    std::string_view a, b;
    while (file.ReadLine(a)) {
      ASSERT_TRUE(memory.ReadLine(b));
      ASSERT_EQ(a, b);
      ++lines;
    }
    EXPECT_FALSE(memory.ReadLine(b));
    EXPECT_EQ(lines, 200001);
    EXPECT_EQ(a, "last");
    file.Rewind();
    memory.Rewind();
  }
}

// Geodarix's rule: CR, LF and CR LF each end a line, the same from a file as
// from memory, also where a CR LF straddles two reads of the file.
TEST(DxfPairStream, AnyBreakEndsLinesAtCrLfAndCrLfAlike) {
  constexpr std::size_t kFirstRead = std::size_t{256} << 10;  // the stream's read size
  const char* const ends[] = {"\r", "\n", "\r\n"};
  std::string text = "\xEF\xBB\xBF";
  std::vector<std::string> lines;
  for (int i = 0; text.size() < 3 * kFirstRead; ++i) {
    std::string line = std::to_string(i);
    if (text.size() < kFirstRead && text.size() + 40 > kFirstRead) {
      line = std::string(kFirstRead - 1 - text.size(), 'x');  // its CR ends the first read
      text += line + "\r\n";
    } else {
      text += (i % 7 ? line : " " + line + "\t") + ends[i % 3];
    }
    lines.push_back(line);
  }
  lines.push_back("last");
  text += "last\r";
  ASSERT_EQ(text.substr(kFirstRead - 1, 2), "\r\n");
  dxf_test::Folder folder;
  const QByteArray path = QFile::encodeName(folder.Write("ends.dxf", text));
  FileDescriptor fd(::open(path.constData(), O_RDONLY));
  DxfPairStream file(fd.get(), DxfLineEnds::kAnyBreak), memory(text, DxfLineEnds::kAnyBreak);
  for (DxfPairStream* stream : {&file, &memory}) {
    SCOPED_TRACE(stream == &file ? "file" : "memory");
    std::vector<std::string> read;
    for (std::string_view line; stream->ReadLine(line);) read.emplace_back(line);
    EXPECT_EQ(read, lines);
  }
}

namespace {

// A drawing with one block of `lines` lines inserted `inserts` times, then `points` points.
std::string InsertDrawing(int lines, int inserts, int points) {
  std::string text = Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "10", "0", "20", "0"});
  for (int i = 0; i < lines; ++i) text += Lines({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
  text += Lines({"0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
  for (int i = 0; i < inserts; ++i) text += Lines({"0", "INSERT", "2", "B", "10", "5", "20", "5"});
  for (int i = 0; i < points; ++i) text += Lines({"0", "POINT", "10", "1", "20", "2"});
  return text + Lines({"0", "ENDSEC", "0", "EOF"});
}

}  // namespace

// Block inserts can turn a small file into more shapes than the machine
// holds; without a bound the out-of-memory killer ended the program. A load
// that would pass the shape ceiling or the free memory stops with a message
// and takes back what it added, so the map keeps what it had.
TEST(DxfLoad, ShapeCeilingAndFreeMemoryStopALoadThatWouldPassThem) {
  constexpr uint64_t kPlenty = uint64_t{1} << 40;
  constexpr uint64_t kReserve = DxfLoadLimits::kReserveBytes;
  struct Case {
    const char* what;
    int lines, inserts, points;
    int64_t maxShapes;
    uint64_t memory;
    std::size_t added;  // shapes on the DXF layer afterwards
    const char* reason;  // in the message, or "" when the load succeeds
  };
  const Case cases[] = {
      {"under the ceiling", 10, 50, 3, 1000, kPlenty, 503, ""},
      {"inserts past the ceiling, stopped before any shape", 10, 200, 0, 1000, kPlenty, 0, "more than 1000 lines"},
      {"plain entities past the ceiling, taken back", 0, 0, 1200, 1000, kPlenty, 0, "more than 1000 shapes"},
      {"the 337 KB drawing of 10 million lines on a 1 GB machine", 1000, 10000, 0, DxfLoadLimits::kMaxShapes,
       uint64_t{1} << 30, 0, "more than the free memory allows"},
      {"the 1.6 MB drawing of 100 million lines", 1000, 100000, 0, DxfLoadLimits::kMaxShapes, kPlenty, 0,
       "more than 20000000 lines"},
      {"free memory below the reserve while reading", 0, 0, 10, 1000, kReserve - 1, 0, "free memory ran low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasModel canvas;
    const int32_t survey = canvas.LayerOpen("survey");
    canvas.DrawLine(100, 100, 200, 300, survey);
    auto earlier = std::make_unique<TKBlock>();
    earlier->Name = "Earlier";
    canvas.Blocks.push_back(std::move(earlier));
    dxf_test::Folder folder;
    DxfLoadLimits limits;
    limits.maxShapes = c.maxShapes;
    limits.availableMemory = [&c] { return c.memory; };
    const DxfLoadResult result =
        LoadDxfFile(canvas, folder.Write("big.dxf", InsertDrawing(c.lines, c.inserts, c.points)), limits);
    const int32_t layer = canvas.LayerFindByName("_dxf_big.dxf");
    std::size_t onLayer = 0;
    for (const auto& shape : canvas.Shapes) onLayer += shape->LayerId == layer;
    EXPECT_EQ(onLayer, c.added);
    EXPECT_EQ(canvas.Shapes.size(), c.added + 1);  // the survey line stays
    if (*c.reason == '\0') {
      EXPECT_TRUE(result.loaded);
      EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
      EXPECT_EQ(canvas.Blocks.size(), 2u);
      continue;
    }
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(result.message.startsWith("DXF load stopped: " + folder.Path("big.dxf"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(c.reason)) << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith("Nothing of the drawing was added."));
    ASSERT_EQ(canvas.Blocks.size(), 1u);  // the file's block is taken back too
    EXPECT_EQ(canvas.Blocks[0]->Name, "Earlier");
  }
}

// The reading may run on a worker thread: it leaves the canvas as Begin left
// it and its progress only goes forward, up to the whole; placing the drawing
// a few shapes at a time then gives the map that a load in one go gives,
// the layer table's colour on the points and the earlier load's block too.
TEST(DxfLoad, StepsReadApartFromTheCanvasAndPlaceInSlices) {
  std::string text = Lines({"0", "SECTION", "2", "TABLES", "0", "LAYER", "2", "WALLS", "62", "1", "0", "ENDSEC"}) +
                     Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B"});
  for (int i = 0; i < 3; ++i) text += Lines({"0", "LINE", "11", std::to_string(i + 1), "21", "1"});
  text += Lines({"0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
  for (int i = 0; i < 20000; ++i) {
    const std::string x = std::to_string(i);
    text += Lines({"0", "INSERT", "2", i % 2 ? "B" : "Earlier", "10", x, "20", "5"});
    text += Lines({"0", "POINT", "10", x, "20", "2"});
  }
  text += Lines({"0", "ENDSEC", "0", "EOF"});
  dxf_test::Folder folder;
  const QString file = folder.Write("steps.dxf", text);
  const auto withEarlierBlock = [](CanvasModel& canvas) {
    auto earlier = std::make_unique<TKBlock>();
    earlier->Name = "Earlier";
    auto line = std::make_unique<TKLine>();
    line->X2 = 7;
    earlier->Shapes.push_back(std::move(line));
    canvas.Blocks.push_back(std::move(earlier));
  };

  CanvasModel whole;
  withEarlierBlock(whole);
  const DxfLoadResult expected = LoadDxfFile(whole, file);
  ASSERT_TRUE(expected.loaded);

  CanvasModel canvas;
  withEarlierBlock(canvas);
  DxfLoad load(file);
  ASSERT_TRUE(load.Begin(canvas));
  std::vector<std::pair<long long, long long>> reports;
  load.Read([&reports](long long done, long long total) { reports.emplace_back(done, total); });
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_EQ(canvas.Blocks.size(), 1u);
  EXPECT_EQ(DxfLayer(canvas).PenColor, clBlack);
  ASSERT_GE(reports.size(), 2u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].second, 2 * static_cast<long long>(text.size()));
    EXPECT_LE(reports[i].first, reports[i].second);
    if (i > 0) {
      EXPECT_GE(reports[i].first, reports[i - 1].first);
    }
  }
  std::size_t slices = 1;
  while (load.PlaceSome(canvas, 7)) ++slices;
  EXPECT_EQ(slices, (load.Total() + 6) / 7);
  EXPECT_EQ(load.Placed(), load.Total());
  const DxfLoadResult result = load.Finish(canvas);
  EXPECT_EQ(result.loaded, expected.loaded);
  EXPECT_EQ(result.message, expected.message);

  EXPECT_EQ(DxfLayer(canvas).PenColor, clRed);
  ASSERT_EQ(canvas.Blocks.size(), whole.Blocks.size());
  ASSERT_EQ(canvas.Shapes.size(), whole.Shapes.size());
  EXPECT_EQ(canvas.Shapes.size(), 20000u + 10000u * 3 + 10000u);
  for (std::size_t i = 0; i < canvas.Shapes.size(); ++i) {
    const TKShape& a = *canvas.Shapes[i];
    const TKShape& b = *whole.Shapes[i];
    ASSERT_EQ(std::make_tuple(a.Id, a.TypeCode, a.LayerId, a.PenColor, a.PenWidth, a.MinX, a.MinY, a.MaxX, a.MaxY),
              std::make_tuple(b.Id, b.TypeCode, b.LayerId, b.PenColor, b.PenWidth, b.MinX, b.MinY, b.MaxX, b.MaxY))
        << "shape " << i;
  }
  EXPECT_EQ(std::make_tuple(canvas.WorldLeft, canvas.WorldRight, canvas.WorldTop, canvas.WorldBottom),
            std::make_tuple(whole.WorldLeft, whole.WorldRight, whole.WorldTop, whole.WorldBottom));
}
