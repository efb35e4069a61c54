// One import at a time. While a drawing import (KML, DXF or text points)
// runs, from the first turn of its event loop (before its progress window
// shows), a second import and every command that would change the map's
// layers or files (the offsets window's Realtime and the profile window's
// Save & Close among them: both save the layout first) is refused with a
// message and changes nothing, and the running import arrives whole. Run
// under the thread sanitizer too: the import's workers read only what the
// import owns, however the window thread's commands interleave with them.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "ImportTest.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SvpMemoFiles.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfSVP.h"

using sondarix_test::ImportTest;
using sondarix_test::kQuayKml;
using sondarix_test::Sandbox;

namespace {

// Long enough that the workers are still reading when the commands come,
// without slowing the sanitizer's run more than it must: it finds a shared
// read however short the overlap.
#if defined(__SANITIZE_THREAD__)
constexpr int kShapes = 4000;
#else
constexpr int kShapes = 60000;
#endif

struct Command {
  const char* name;
  std::function<void()> run;
};

int ShapesOnLayer(const char* layer, TKShapeType type) {
  const TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t id = canvas.LayerFindByName(layer);
  int count = 0;
  for (const auto& shape : canvas.Shapes) count += shape->LayerId == id && shape->TypeCode == type;
  return count;
}

}  // namespace

TEST_F(ImportTest, CommandsThatChangeTheMapWaitForTheRunningImport) {
  const std::string quay = Write("Quay.kml", kQuayKml);
  const std::string harbour = box.Root() + "/Harbour.kml";
  sondarix_test::WriteLargeKml(harbour, kShapes);
  // Each kind of import, with what it draws: a line and a name for each
  // placemark, a line for each DXF line, a point and its height for each
  // text point.
  struct Kind {
    std::string path;
    const char* layer;
    std::vector<std::pair<TKShapeType, int>> shapes;
    std::string event;
  };
  const Kind kinds[] = {
      {harbour, "Harbour", {{stPolyline, kShapes}, {stText, kShapes}}, "Imported KML/KMZ: " + harbour + " to layer: Harbour"},
      {Write("Site.dxf", sondarix_test::LargeDxf(kShapes)), "_dxf_Site.dxf", {{stLine, kShapes}}, "Imported DXF: "},
      {Write("Soundings.xyz", sondarix_test::LargeXyz(kShapes)), "Soundings", {{stPoint, kShapes}, {stText, kShapes}},
       "Imported XYZ: "},
  };
  TTavmorCanvas& canvas = *FNav->fcad;
  // Offsets that pass every check, so that the offsets window's Realtime
  // would log them and start acquisition; the profile window open too.
  ASSERT_FALSE(Offsets->isHidden());
  sondarix_test::SetTexts({{Offsets->OffsetA, "0.5"}, {Offsets->OffsetB, "2.8"}, {Offsets->OffsetC, "2.3"},
                           {Offsets->SV, "1500"}, {Offsets->TideHt, "0.45"}, {Offsets->Location, "Marmara"},
                           {Offsets->SurveyBoat, "Tavmor 1"}, {Offsets->Surveyor, "Deniz"}});
  fSVP->show();
  for (const Kind& kind : kinds) {
    const std::string file = std::filesystem::path(kind.path).filename().string();
    SCOPED_TRACE(file);
    // The second import's file, never asked for, is not left for this one.
    Dialogs().Clear();
    // A shape of the user's, selected, for Delete to act on.
    const int32_t mine = canvas.DrawPoint(500000, 4500000, FNav->UserShapeLayerId);
    canvas.ShapeSelect(mine, false);
    const Command commands[] = {
        {"Import", [&] {
           Dialogs().QueueFile(QString::fromStdString(quay));
           FNav->Import1Click();
         }},
        {"New", [] { FNav->New1Click(); }},
        {"Open", [] { FNav->Open1Click(); }},
        {"Save", [] { FNav->Save1Click(); }},
        {"Save As", [] { FNav->SaveAs1Click(); }},
        {"Export", [] { FNav->Export1Click(); }},
        {"Clear tracks fixed", [] { FNav->tbFixedClick(); }},
        {"Clear tracks float", [] { FNav->tbFloatClick(); }},
        {"Clear tracks autonomous", [] { FNav->tbAutoClick(); }},
        {"Clear user shapes", [] { FNav->ToolButton11Click(); }},
        {"Delete selected", [] { FNav->bDelSelectedClick(); }},
        {"Offsets Realtime", [] { Offsets->BitBtn1Click(); }},
        {"Profile Save & Close", [] { fSVP->BitBtn2Click(); }},
    };
    const size_t events = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())).size();
    bool importRunning = false;
    QTimer::singleShot(0, [&] {
      // The import's progress display lives exactly as long as its work.
      importRunning = FNav->findChild<QProgressDialog*>() != nullptr;
      for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const size_t calls = Dialogs().Calls().size();
        command.run();
        ASSERT_EQ(Dialogs().Calls().size(), calls + 1) << "no dialog or question, only the refusal";
        EXPECT_EQ(Dialogs().Calls().back().kind, DialogCall::kShowMessage);
        EXPECT_EQ(LastMessage(), sondarix_test::RefusalDuringImport(file));
      }
    });
    Import(kind.path);
    ASSERT_TRUE(importRunning) << "the import ended before the commands were tried";

    // All of the drawing arrived, and nothing else changed.
    for (const auto& [type, count] : kind.shapes) EXPECT_EQ(ShapesOnLayer(kind.layer, type), count) << type;
    EXPECT_NE(canvas.FindShape(mine), nullptr);
    EXPECT_EQ(canvas.LayerFindByName("Quay"), -1);
    const std::vector<std::string> logged = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
    ASSERT_EQ(logged.size(), events + 1);
    EXPECT_EQ(logged.back().rfind(kind.event, 0), 0u) << logged.back();
    // Neither window went on after its refusal: no acquisition, no offsets
    // block, no profile files, both windows still open.
    EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
    EXPECT_FALSE(Paths::FileExists(Paths::Join({SessionLogDir, "2024-05-06 Offsets.log"})));
    for (const char* name : kSvpMemoNames) {
      EXPECT_FALSE(Paths::FileExists(SvpProgramCopyPath(name))) << name;
      EXPECT_FALSE(Paths::FileExists(SvpDatedCopyPath(name, "2024-05-06"))) << name;
    }
    EXPECT_FALSE(Offsets->isHidden());
    EXPECT_FALSE(fSVP->isHidden());
  }

  // Once they have ended, the next import runs.
  Import(quay);
  EXPECT_GE(canvas.LayerFindByName("Quay"), 0);
}
