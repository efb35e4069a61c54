// The text-point files of the Import command: points with their heights as
// labels, and the lines that give no point counted.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/ImportDrawing.h"
#include "sondarix/formats/TextPointFile.h"

namespace {

struct Drawn {
  std::vector<std::array<double, 2>> points;
  std::vector<std::string> labels;
  int skipped = 0;
};

Drawn Import(const std::string& text) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("points.csv").toStdString();
  std::ofstream(path, std::ios::binary) << text;
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("points");
  const auto result = DrawTextPointFile(canvas, path, layer);
  EXPECT_TRUE(result);
  Drawn drawn;
  drawn.skipped = result ? result->skipped : -1;
  for (const auto& shape : canvas.Shapes) {
    if (const auto* point = dynamic_cast<const TKPoint*>(shape.get())) drawn.points.push_back({point->X, point->Y});
    if (const auto* text = dynamic_cast<const TKText*>(shape.get())) drawn.labels.push_back(text->Content.toStdString());
  }
  return drawn;
}

}  // namespace

// A leading byte-order mark lost the first point, leading blanks lost every
// line, and decimal commas gave a shifted point (5, 4500000) labelled 25.00;
// none of it was reported.
TEST(TextPointFile, MarksBlanksAndDecimalCommas) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::array<double, 2>> points;
    std::vector<std::string> labels;
    int skipped;
  };
  const std::vector<Case> cases = {
      {"spreadsheet CSV UTF-8 with its mark", "\xEF\xBB\xBF" "500000.5,4500000.25,12.75\r\n500001,4500001,13\r\n",
       {{500000.5, 4500000.25}, {500001, 4500001}}, {"12.75", "13.00"}, 0},
      {"fixed-width columns", "   500000.50  4500000.25     12.75\n\t500001.00\t4500001.00\t13.00\n",
       {{500000.5, 4500000.25}, {500001, 4500001}}, {"12.75", "13.00"}, 0},
      {"decimal commas skipped, not shifted", "500000,5 4500000,25 12,75\n7 500000,5 4500000,25 12,75\n1 2 3\n",
       {{1, 2}}, {"3.00"}, 2},
      {"comma-separated values still read", "12,345.6,789.1,-2.5\n1, 2, 3\n", {{345.6, 789.1}, {1, 2}},
       {"-2.50", "3.00"}, 0},
      {"headers and words counted, comments and blanks not", "X,Y,Z\n# note\n/ note\n\n  \n345.6 789.1\n0 0 5\n",
       {}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn drawn = Import(c.text);
    EXPECT_EQ(drawn.points, c.points);
    EXPECT_EQ(drawn.labels, c.labels);
    EXPECT_EQ(drawn.skipped, c.skipped);
  }
}

TEST(TextPointFile, CommaDecimalLines) {
  const std::pair<const char*, bool> cases[] = {
      {"500000,5 4500000,25 12,75", true}, {"500000 4500000,25 12", true}, {"500000,5\t4500000,25", true},
      {"12,345.6,789.1,-2.5", false},     {"1, 2, 3", false},             {"1 ,2 ,3", false},
      {"  1,2,3  ", false},               {"1 2 3", false},
  };
  for (const auto& [line, comma] : cases) EXPECT_EQ(CommaDecimalLine(line), comma) << line;
}
