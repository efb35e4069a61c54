// The main window's Export command: the map as it stands, grid and vessel
// symbol included, written as an R12 DXF file through the scripted save dialog.
#include <gtest/gtest.h>

#include <QAction>

#include "SondarixTestEnv.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfWriter.h"

using sondarix_test::Sandbox;

namespace {

struct ExportTest : ::testing::Test {
  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<ScopedScriptedDialogs> dialogs;
  void SetUp() override {
    windows = std::make_unique<ProgramWindows>();
    FNav->show();
    FNav->OpenWorkingLayers(FNav->fcad);
    dialogs = std::make_unique<ScopedScriptedDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    windows.reset();
  }
  ScriptedDialogs& Dialogs() { return **dialogs; }
};

}  // namespace

TEST_F(ExportTest, WritesTheWholeMapAndKeepsIt) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.DrawLine(450000, 4500000, 450010, 4500020, FNav->UserShapeLayerId);
  canvas.DrawPolyline({{450001, 4500001}, {450003, 4500001}, {450002, 4500004}}, FNav->Nav.VesselLayerId, true);
  canvas.DrawPoint(450005, 4500005, FNav->GridLayerId);
  const std::size_t shapes = canvas.Shapes.size();
  const QString title = FNav->windowTitle();
  const std::string events = Sandbox::Read(EventsLogPath());

  const QString path = QString::fromStdString(Paths::Join({SessionRootDir, "map.dxf"}));
  Dialogs().QueueFile(path);
  ASSERT_NE(FNav->Export1, nullptr);
  EXPECT_EQ(FNav->Export1->text(), "Export...");
  EXPECT_EQ(FNav->Export1->shortcut(), QKeySequence("Ctrl+X"));
  FNav->Export1->trigger();
  ASSERT_EQ(Dialogs().Count(DialogCall::kSaveDialog), 1);
  const DialogCall& dialog = Dialogs().Calls().back();
  EXPECT_EQ(dialog.caption, "Dialog Save");
  EXPECT_EQ(dialog.file.filter, "AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*");
  EXPECT_TRUE(dialog.file.overwritePrompt);
  EXPECT_EQ(Dialogs().MessageCount(), 0);

  std::string written;
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), written));
  EXPECT_EQ(written, BuildDxfText(canvas));
  EXPECT_NE(written.find("\r\n~~Tavmor Vessel\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nTavmor Grid\r\n"), std::string::npos);
  CanvasModel back;
  ASSERT_TRUE(LoadDxfFile(back, path).loaded);
  EXPECT_EQ(back.Shapes.size(), shapes);
  // Nothing else changes: the map, the caption, the event log.
  EXPECT_EQ(canvas.Shapes.size(), shapes);
  EXPECT_EQ(FNav->windowTitle(), title);
  EXPECT_EQ(Sandbox::Read(EventsLogPath()), events);
}

TEST_F(ExportTest, CancelledOrFailedExports) {
  FNav->Export1Click();  // cancelled: nothing is asked or written
  EXPECT_EQ(Dialogs().MessageCount(), 0);

  const QString unwritable = QString::fromStdString(Paths::Join({SessionRootDir, "no such folder", "x.dxf"}));
  Dialogs().QueueFile(unwritable);
  FNav->Export1Click();
  ASSERT_EQ(Dialogs().MessageCount(), 1);
  EXPECT_EQ(Dialogs().Calls().back().text, "DXF export failed: " + unwritable);
}
