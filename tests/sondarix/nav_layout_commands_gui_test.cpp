// The main window's layout commands New, Open, Save As and Export, and the
// echogram window's settings, with scripted answers to the dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include "ProgramWindowsTest.h"
#include "platform/IniFile.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/DxfLoad.h"
#include "sondarix/formats/DxfWriter.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfWaterfal.h"

using sondarix_test::Sandbox;

namespace {

int ShapeCount() {
  int count = 0;
  for (int32_t id = 1; id < 1000; ++id)
    if (FNav->fcad->FindShape(id)) ++count;
  return count;
}

std::string Events() { return Sandbox::Read(EventsLogPath()); }

struct LayoutTest : sondarix_test::ProgramWindowsTest {
  void SetUp() override { StartWindows(); }
};

}  // namespace

TEST_F(LayoutTest, NewAsksAndClearsOnlyOnYes) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.DrawLine(0, 0, 10, 10, FNav->UserShapeLayerId);
  canvas.AddEventLabel(1, 1, 1);
  Dialogs().QueueAnswer(mrNo);
  FNav->New1Click();
  EXPECT_EQ(ShapeCount(), 1);
  EXPECT_EQ(Dialogs().Calls().back().text, "Entire layout will be cleared! Continue?");
  EXPECT_EQ(Dialogs().Calls().back().type, TMsgDlgType::mtWarning);
  Dialogs().QueueAnswer(mrYes);
  FNav->New1Click();
  EXPECT_EQ(ShapeCount(), 0);
  EXPECT_TRUE(canvas.EventLabels.empty());
  EXPECT_EQ(canvas.GetLayerAction(FNav->UserShapeLayerId), 15);
  EXPECT_EQ(canvas.LayerFindByName("tavmor_usershape"), FNav->UserShapeLayerId);
  EXPECT_NE(Events().find("\tNew layout - cleared all shapes"), std::string::npos);
}

TEST_F(LayoutTest, OpenMergesAndReportsAFileThatDoesNotLoad) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.DrawLine(0, 0, 10, 10, FNav->UserShapeLayerId);
  FNav->Save1Click();
  const std::string saved = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  ASSERT_TRUE(Paths::FileExists(saved));

  Dialogs().QueueFile(QString::fromStdString(saved));
  FNav->Open1Click();
  EXPECT_EQ(Dialogs().Calls().back().caption, "Dialog Open");
  EXPECT_EQ(Dialogs().Calls().back().file.filter, "Vextrel [*.vxn]|*.vxn|All Files [*.*]|*.*");
  EXPECT_EQ(ShapeCount(), 2);  // merged, nothing cleared
  EXPECT_NE(Events().find("\tOpened file: " + saved), std::string::npos);

  const std::string broken = Paths::Join({SessionLayoutDir, "broken.vxn"});
  WriteFileAtomic(broken, std::string("VXN1") + "not a compressed layout");
  Dialogs().QueueFile(QString::fromStdString(broken));
  FNav->Open1Click();
  EXPECT_EQ(ShapeCount(), 2);
  EXPECT_TRUE(Dialogs().Calls().back().text.startsWith("Layout could not be opened: "));
  EXPECT_EQ(Events().find("\tOpened file: " + broken), std::string::npos);

  // A cancelled dialog changes nothing.
  const size_t calls = Dialogs().Calls().size();
  FNav->Open1Click();
  EXPECT_EQ(Dialogs().Calls().size(), calls + 1);
  EXPECT_EQ(ShapeCount(), 2);
}

TEST_F(LayoutTest, SaveAsWritesCaptionAndEventOnly) {
  FNav->fcad->DrawLine(0, 0, 10, 10, FNav->UserShapeLayerId);
  const std::string path = Paths::Join({SessionRootDir, "chosen.vxn"});
  Dialogs().QueueFile(QString::fromStdString(path));
  // The save turns the event loop: what the windows' start left pending is
  // delivered first, as the running program would have done long before.
  QCoreApplication::processEvents();
  FNav->SaveAs1Click();
  EXPECT_EQ(Dialogs().Calls().back().caption, "Dialog Save");
  EXPECT_TRUE(Paths::FileExists(path));
  EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix  <" + path + ">");
  EXPECT_NE(Events().find("\tSaved As: " + path), std::string::npos);
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), "");

  const std::string unwritable = Paths::Join({SessionRootDir, "no such folder", "x.vxn"});
  Dialogs().QueueFile(QString::fromStdString(unwritable));
  FNav->SaveAs1Click();
  EXPECT_TRUE(Dialogs().Calls().back().text.startsWith("Layout could not be saved: "));
  EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix  <" + path + ">");
  EXPECT_EQ(Events().find("x.vxn"), std::string::npos);
}

TEST_F(LayoutTest, SaveAfterMidnightAndProfileCopies) {
  // The profile window's switch and memos. The copies take the spelling the
  // profile window reads back.
  QCheckBox* useProfile = fSVP->cUseSVP;
  const char* const memos[] = {"mRawSVData", "mRawSVExtracted", "mSortedAveragedSV", "mSVPColumn"};
  for (const char* memo : memos) fSVP->SetListLines(memo, {memo, "1500"});
  const auto copyPath = [](const std::string& day, const char* memo) {
    return Paths::Join({SessionSvpDir, day + " " + memo + ".ini"});
  };

  // Unticked: the layout only.
  FNav->Save1Click();
  EXPECT_TRUE(Paths::FileExists(Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"})));
  for (const char* memo : memos) EXPECT_FALSE(Paths::FileExists(copyPath("2024-05-06", memo))) << memo;

  // The next day's save keeps the start date's folders and takes the new day's name.
  useProfile->setChecked(true);
  box.SetAt(2024, 5, 7, 0, 10, 5, 0);
  FNav->Save1Click();
  const std::string name = Paths::Join({SessionLayoutDir, "2024-05-07 001005.vxn"});
  EXPECT_NE(name.find("2024-05-06"), std::string::npos);
  EXPECT_TRUE(Paths::FileExists(name));
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), name);
  for (const char* memo : memos)
    EXPECT_EQ(Sandbox::Read(copyPath("2024-05-07", memo)), std::string(memo) + "\r\n1500\r\n") << memo;
}

TEST_F(LayoutTest, EchogramWindowSettings) {
  fWaterfal->show();
  EXPECT_EQ(FNav->tEchogram->interval(), 100);
  fWaterfal->close();
  const IniFile ini(Paths::IniPath());
  EXPECT_EQ(ini.ReadInteger("ECHOGRAM", "DataWidth", 0), 50);
  EXPECT_EQ(ini.ReadInteger("ECHOGRAM", "Interval", 0), 100);

  // Values outside the echogram's range: no busy timer, no overrun.
  FNav->tEchogram->setInterval(200);
  IniFile(Paths::IniPath()).WriteInteger("ECHOGRAM", "Interval", 0);
  IniFile(Paths::IniPath()).WriteInteger("ECHOGRAM", "DataWidth", 5000);
  fWaterfal->show();
  EXPECT_EQ(FNav->tEchogram->interval(), 200);
  for (int i = 0; i < 5; ++i) FNav->DrawEchogram(10 + i, 0, 50, fWaterfal->DataWidth);
  EXPECT_EQ(FNav->Echogram.Depth(199), 14);
  fWaterfal->hide();

  const std::pair<QPoint, int> zones[] = {{{2, 2}, 13},    {{385, 2}, 14},  {{2, 144}, 16},
                                          {{385, 144}, 17}, {{2, 70}, 10},  {{383, 70}, 11},
                                          {{190, 5}, 12},  {{190, 141}, 15}, {{190, 70}, 0}};
  for (const auto& [point, code] : zones)
    EXPECT_EQ(TfWaterfal::EdgeHitCode(point.x(), point.y(), 388, 147), code) << point.x() << "," << point.y();

  FNav->Echogram1Click();  // the echosounder is not connected
  EXPECT_EQ(Dialogs().Calls().back().text, "Sensor is not connected. Connect sensor to view waterfall.");
}

TEST_F(LayoutTest, ExportWritesTheWholeMapAndKeepsIt) {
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

// The survey goes on while a large map is written: every tick of the map
// timer clears the vessel symbol and draws it again, and adds to the track.
// The file is the map as it stood when the export began, vessel and grid
// included.
TEST_F(LayoutTest, ExportDuringTheSurveyHoldsTheMapOfItsStart) {
  TTavmorCanvas& canvas = *FNav->fcad;
  sondarix_test::WgsTmSettings();
  double latitude = 41.0;
  const auto tick = [&latitude] {
    latitude += 15 / 111000.0;
    FNav->ZGPS1Position3DChange(latitude, 27.5, 0);
    FNav->tMapTimer();
  };
  for (int i = 0; i < 3000; ++i)
    canvas.DrawLine(450000 + i, 4500000, 450001 + i, 4500002, FNav->UserShapeLayerId);
  canvas.DrawPoint(450005, 4500005, FNav->GridLayerId);
  tick();
  tick();
  const std::string vesselEntities = "\r\n8\r\n~~Tavmor Vessel\r\n";
  const std::string atTheStart = BuildDxfText(canvas);
  const auto count = [](const std::string& text, const std::string& what) {
    long n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  ASSERT_GT(count(atTheStart, vesselEntities), 0);

  const QString path = QString::fromStdString(Paths::Join({SessionRootDir, "survey.dxf"}));
  int ticks = 0;
  ASSERT_TRUE(WriteDxfFile(canvas, path, [&](DxfExport& writing) {
    while (writing.WriteSome(500)) {
      tick();
      ++ticks;
    }
  }));
  EXPECT_GT(ticks, 3);
  EXPECT_NE(BuildDxfText(canvas), atTheStart);  // the vessel has moved on
  std::string written;
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), written));
  EXPECT_EQ(count(written, vesselEntities), count(atTheStart, vesselEntities));
  EXPECT_EQ(count(written, "\r\n8\r\nTavmor Grid\r\n"), 1);
  EXPECT_TRUE(written == atTheStart);  // every shape, in order (the text is too long to show)
}

TEST_F(LayoutTest, ExportCancelledOrFailed) {
  FNav->Export1Click();  // cancelled: nothing is asked or written
  EXPECT_EQ(Dialogs().MessageCount(), 0);

  const QString unwritable = QString::fromStdString(Paths::Join({SessionRootDir, "no such folder", "x.dxf"}));
  Dialogs().QueueFile(unwritable);
  FNav->Export1Click();
  ASSERT_EQ(Dialogs().MessageCount(), 1);
  EXPECT_EQ(Dialogs().Calls().back().text, "DXF export failed: " + unwritable);
}
