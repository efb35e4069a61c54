// Every Sondarix window readable in every theme: each window is shown and
// rendered, and every caption on it must stand out from what lies under it
// (WCAG contrast ratio), whether the program started in the theme or the
// theme was switched in the theme window while it ran. With
// VX_WINDOW_GRABS=<folder> the renderings are kept for a look.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QToolButton>

#include "../ProgramWindowsTest.h"
#include "platform/widgets/Themes.h"
#include "sondarix/survey/SessionPaths.h"
#include "tests/support/WindowContrast.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TformAbout.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"

namespace {

using window_contrast::Finding;

class ThemeContrast : public sondarix_test::ProgramWindowsTest {
 protected:
  void TearDown() override {
    ProgramWindowsTest::TearDown();
    ApplyTheme("Light");
  }

  // Chooses a theme the way a user does: the theme window's list.
  static void ChooseInThemeWindow(const QString& name) {
    fTheme->show();
    const auto items = fTheme->lbThemeList->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    fTheme->lbThemeList->setCurrentItem(items.front());
    fTheme->lbThemeListClick();
    fTheme->close();
  }

  // Every window of the program, with the coloured states a survey brings:
  // a fix, a depth, a latency over its tolerance, a route.
  static std::vector<QWidget*> WindowsInUse() {
    fRealtime->SetGroupColor(fRealtime->GPSGroupBox, clLime);
    fLatency->eLatencyTol->setText("500");
    fLatency->eCurrentLatency->setText("900");
    fRunline1->SetRoute({QPointF(0, 0), QPointF(100, 0)});
    return {FNav,   Navset,   FShape,    FGPS,    fRealtime, FMsg,     Offsets,   formAbout,        fSVP,
            fRunline1, fLatency, fWaterfal, fTheme, fJoystick, fSVPGraph, frmNTRIPSettings, fRTCMParsing};
  }

  static std::vector<Finding> UnreadableCaptions(const QString& scenario) {
    const QString grabs = QProcessEnvironment::systemEnvironment().value("VX_WINDOW_GRABS");
    std::vector<Finding> all;
    for (QWidget* window : WindowsInUse()) {
      const auto found = window_contrast::Unreadable(window, grabs.isEmpty() ? grabs : grabs + "/" + scenario);
      all.insert(all.end(), found.begin(), found.end());
      if (window != FNav) window->hide();
    }
    return all;
  }
};

TEST_F(ThemeContrast, EveryWindowReadableWhenStartedInEachTheme) {
  for (const char* theme : {"Light", "Dark"}) {
    ASSERT_TRUE(ApplyTheme(theme));
    StartWindows();
    const auto findings = UnreadableCaptions(QString("started-") + theme);
    EXPECT_TRUE(findings.empty()) << "started in " << theme << ":\n" << window_contrast::Report(findings);
    TearDown();
  }
}

TEST_F(ThemeContrast, EveryWindowReadableAfterSwitchingTheme) {
  for (const auto& [first, second] : {std::pair{"Light", "Dark"}, std::pair{"Dark", "Light"}}) {
    ASSERT_TRUE(ApplyTheme(first));
    StartWindows();
    UnreadableCaptions("before");  // every window has been shown once
    ChooseInThemeWindow(second);
    const auto findings = UnreadableCaptions(QString("switched-to-") + second);
    EXPECT_TRUE(findings.empty()) << first << " switched to " << second << ":\n"
                                  << window_contrast::Report(findings);
    TearDown();
  }
}

// Start turns the bar green; Stop gives it back the theme's colours, also when
// the theme changed while the survey ran.
TEST_F(ThemeContrast, StartBarReadableRunningAndStoppedInEachTheme) {
  for (const auto& [first, second] : {std::pair{"Light", "Dark"}, std::pair{"Dark", "Light"}}) {
    box.WriteIni("[SERIAL_DEVICES]\r\nCOM1=/nonexistent/tty\r\n");
    ASSERT_TRUE(CreateStartDateFolders());
    ASSERT_TRUE(ApplyTheme(first));
    StartWindows();
    sondarix_test::WgsTmSettings();  // a survey starts on a whole ellipsoid
    FGPS->SensorEnabled->setChecked(false);
    FNav->Realtime->click();
    ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
    auto findings = window_contrast::Unreadable(FNav);
    EXPECT_TRUE(findings.empty()) << "running in " << first << ":\n" << window_contrast::Report(findings);
    ChooseInThemeWindow(second);
    findings = window_contrast::Unreadable(FNav);
    EXPECT_TRUE(findings.empty()) << "running, switched to " << second << ":\n" << window_contrast::Report(findings);
    FNav->Realtime->click();
    ASSERT_EQ(FNav->Nav.RealtimeRunning, 0);
    findings = window_contrast::Unreadable(FNav);
    EXPECT_TRUE(findings.empty()) << "stopped in " << second << ":\n" << window_contrast::Report(findings);
    EXPECT_EQ(FNav->tRealtime->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    TearDown();
  }
}

}  // namespace
