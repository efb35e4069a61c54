// One import at a time. While a drawing import runs, from the first turn of
// its event loop (before its progress window shows), a second import and every
// command that would change the map's layers or files is refused with a
// message and changes nothing, and the running import arrives whole. Run under
// the thread sanitizer too: the import's workers read only what the import
// owns, however the window thread's commands interleave with them.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTimer>
#include <functional>

#include "ImportTest.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/survey/SessionPaths.h"

using sondarix_test::ImportTest;
using sondarix_test::kQuayKml;
using sondarix_test::Sandbox;

namespace {

// Long enough that the workers are still reading and projecting when the
// commands come, without slowing the sanitizer's run more than it must: it
// finds a shared read however short the overlap.
#if defined(__SANITIZE_THREAD__)
constexpr long kPlacemarks = 4000;
#else
constexpr long kPlacemarks = 60000;
#endif

struct Command {
  const char* name;
  std::function<void()> run;
};

}  // namespace

TEST_F(ImportTest, CommandsThatChangeTheMapWaitForTheRunningImport) {
  const std::string harbour = box.Root() + "/Harbour.kml";
  sondarix_test::WriteLargeKml(harbour, kPlacemarks);
  const std::string quay = Write("Quay.kml", kQuayKml);
  // A shape of the user's, selected, for Delete to act on.
  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t mine = canvas.DrawPoint(500000, 4500000, FNav->UserShapeLayerId);
  canvas.ShapeSelect(mine, false);

  const std::string refusal = sondarix_test::RefusalDuringImport("Harbour.kml");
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
  };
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
      EXPECT_EQ(LastMessage(), refusal);
    }
  });
  Dialogs().QueueFile(QString::fromStdString(harbour));
  FNav->Import1Click();
  ASSERT_TRUE(importRunning) << "the import ended before the commands were tried";

  // Every placemark arrived.
  const sondarix_test::DrawnPlacemarks drawn = sondarix_test::PlacemarksOnLayer("Harbour");
  EXPECT_EQ(drawn.lines, kPlacemarks);
  EXPECT_EQ(drawn.names, kPlacemarks);
  EXPECT_NE(canvas.FindShape(mine), nullptr);
  EXPECT_EQ(canvas.LayerFindByName("Quay"), -1);
  EXPECT_EQ(sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())),
            std::vector<std::string>{"Imported KML/KMZ: " + harbour + " to layer: Harbour"});

  // Once it has ended, the next import runs.
  Import(quay);
  EXPECT_GE(canvas.LayerFindByName("Quay"), 0);
}
