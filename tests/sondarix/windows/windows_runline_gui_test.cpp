// The run-line window on the main window's map: generation from a route,
// regeneration at every change, the Events.log lines, the stored settings,
// the line limit, and a layout opened between two generations.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/IniFile.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TfRunline1.h"
#include "tests/sondarix/SondarixTestEnv.h"

using sondarix_test::Sandbox;

namespace {

struct RunlineTest : ::testing::Test {
  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<ScopedScriptedDialogs> dialogs;
  void SetUp() override {
    CreateStartDateFolders();
    windows = std::make_unique<ProgramWindows>();
    FNav->OpenWorkingLayers(FNav->fcad);
    dialogs = std::make_unique<ScopedScriptedDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    windows.reset();
  }
  ScriptedDialogs& Dialogs() { return **dialogs; }
  // The shapes of a layer as (type, vertices).
  static std::vector<std::vector<QPointF>> ShapesOn(const char* layer) {
    TTavmorCanvas& canvas = *FNav->fcad;
    const int32_t id = canvas.LayerFindByName(layer);
    std::vector<std::vector<QPointF>> shapes;
    for (int32_t shape = 1; shape < canvas.NextShapeId; ++shape) {
      if (!canvas.FindShape(shape) || canvas.GetShapeOnLayer(shape) != id) continue;
      std::vector<QPointF> points;
      for (int32_t i = 0; i < canvas.ShapePointCount(shape); ++i)
        points.emplace_back(canvas.ShapePointGetX(shape, i), canvas.ShapePointGetY(shape, i));
      shapes.push_back(points);
    }
    return shapes;
  }
  static std::vector<std::string> Events() { return sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())); }
};

}  // namespace

TEST_F(RunlineTest, RouteGeneratesPerpendicularLinesAndRegeneratesOnChanges) {
  fRunline1->eSpacing->setText("10");
  fRunline1->eLength->setText("5");
  EXPECT_EQ(fRunline1->lRouteStatus->text(), "No route drawn");
  fRunline1->SetRoute({{0, 0}, {25, 0}});
  EXPECT_EQ(fRunline1->lRouteStatus->text(), "Route: 2 points");
  auto shapes = ShapesOn("Tavmor_Runlines");
  ASSERT_EQ(shapes.size(), 4u);  // the route copy and lines at x = 0, 10, 20
  EXPECT_EQ(shapes[0], (std::vector<QPointF>{{0, 0}, {25, 0}}));
  EXPECT_EQ(shapes[3], (std::vector<QPointF>{{20, 5}, {20, -5}}));
  EXPECT_EQ(Events().back(), "Runlines generated - Spacing: 10, Length: 5");

  // Typing 25 regenerates twice; a spacing that does not read falls back to 10.
  fRunline1->eSpacing->clear();
  const size_t before = Events().size();
  QTest::keyClicks(fRunline1->eSpacing, "25");
  EXPECT_EQ(Events().size(), before + 2);
  EXPECT_EQ(ShapesOn("Tavmor_Runlines").size(), 3u);  // the route copy, x = 0 and 25
  fRunline1->eSpacing->setText("abc");
  EXPECT_EQ(Events().back(), "Runlines generated - Spacing: abc, Length: 5");
  EXPECT_EQ(ShapesOn("Tavmor_Runlines").size(), 4u);

  fRunline1->eLength->setText("100");
  fRunline1->eSpacing->setText("30");
  fRunline1->rbParallel->click();
  EXPECT_EQ(ShapesOn("Tavmor_Runlines").size(), 7u);  // the route and three copies each side

  // Fewer than 2 vertices: a red status and the lines stay.
  fRunline1->SetRoute({{1, 1}});
  EXPECT_EQ(fRunline1->lRouteStatus->text(), "Need at least 2 points");
  EXPECT_EQ(ShapesOn("Tavmor_Runlines").size(), 7u);
}

TEST_F(RunlineTest, GenerateStoresTheSettingsOnlyWithARoute) {
  fRunline1->bGenerate->click();
  EXPECT_EQ(Dialogs().Calls().back().text, "Please draw a route first.");
  EXPECT_FALSE(IniFile(Paths::IniPath()).SectionExists("RUNLINE"));

  fRunline1->SetRoute({{0, 0}, {100, 0}});
  fRunline1->eSpacing->setText("12.5");
  fRunline1->rbParallel->setChecked(true);
  fRunline1->bGenerate->click();
  const IniFile ini(Paths::IniPath());
  EXPECT_EQ(ini.ReadString("RUNLINE", "Spacing", ""), "12.5");
  EXPECT_EQ(ini.ReadString("RUNLINE", "Length", ""), "100");
  EXPECT_FALSE(ini.ReadBool("RUNLINE", "Perpendicular", true));

  windows.reset();
  windows = std::make_unique<ProgramWindows>();
  EXPECT_EQ(fRunline1->eSpacing->text(), "12.5");
  EXPECT_TRUE(fRunline1->rbParallel->isChecked());
  EXPECT_FALSE(fRunline1->RouteValid);
}

TEST_F(RunlineTest, TooManyLinesAreRefusedAndNothingIsDrawn) {
  fRunline1->SetRoute({{0, 0}, {100, 0}});
  const auto drawn = ShapesOn("Tavmor_Runlines");
  fRunline1->eSpacing->setText("0.001");
  EXPECT_TRUE(Dialogs().Calls().back().text.startsWith("More than 10000 run lines"));
  EXPECT_EQ(ShapesOn("Tavmor_Runlines"), drawn);
}

TEST_F(RunlineTest, DrawRouteAndClearLeaveOtherLayersAlone) {
  TTavmorCanvas& canvas = *FNav->fcad;
  fRunline1->SetRoute({{0, 0}, {25, 0}});
  const int32_t oldId = fRunline1->RunlineLayerId;

  // A layout opened in place of the map: its layers take the ids from 0 on,
  // so the stored id now names one of them.
  TTavmorCanvas other;
  for (int i = 0; i <= oldId + 2; ++i) {
    const int32_t layer = other.LayerOpen(QString("Survey %1").arg(i));
    other.DrawLine(i, 0, i, 10, layer);
  }
  const QString layout = QString::fromStdString(Paths::Join({box.Root(), "other.vxn"}));
  ASSERT_TRUE(other.CadSave(layout, -1));
  ASSERT_EQ(canvas.CadLoad(layout, -1, -1, 0), 1);
  const QString victim = canvas.FindLayer(oldId) ? canvas.FindLayer(oldId)->Name : QString();
  ASSERT_TRUE(victim.startsWith("Survey ")) << victim.toStdString();

  fRunline1->bClearClick();
  EXPECT_EQ(fRunline1->lRouteStatus->text(), "No route drawn");
  EXPECT_EQ(ShapesOn(victim.toStdString().c_str()).size(), 1u);

  fRunline1->bDrawRouteClick();
  EXPECT_EQ(fRunline1->lRouteStatus->text(), "Drawing... (right-click to finish)");
  EXPECT_EQ(canvas.CurrentLayer, canvas.LayerFindByName("Tavmor_Route"));
  EXPECT_EQ(canvas.DrawAction, 5);
  EXPECT_FALSE(canvas.KeepDrawAction);
  fRunline1->SetRoute({{0, 0}, {25, 0}});
  fRunline1->bDrawRouteClick();
  EXPECT_EQ(ShapesOn(victim.toStdString().c_str()).size(), 1u);
  EXPECT_TRUE(ShapesOn("Tavmor_Runlines").empty());
}
