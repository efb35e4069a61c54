// Every Geodarix window readable in both themes: each window (each page of
// the main window) is shown and rendered, and every caption on it, the fixed
// aqua, lime, light-green and white boxes included, must stand out from what
// lies under it. With VX_WINDOW_GRABS=<folder> the renderings are kept.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTabWidget>

#include "geodarix/TGeoForm.h"
#include "geodarix/TformAbout.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/Tfc.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/TfSV.h"
#include "geodarix_windows_fixture.h"
#include "platform/widgets/Themes.h"
#include "tests/support/WindowContrast.h"

namespace {

class GeodarixThemeContrast : public GeodarixWindowsTest {
 protected:
  void TearDown() override {
    GeodarixWindowsTest::TearDown();
    ApplyTheme("Light");
  }

  // Windows whose edits have fixed colours (the datums' aqua and lime, the
  // grids' light green) are measured for contrast only.
  std::vector<window_contrast::Finding> UnreadableCaptions(const QString& scenario) {
    const QString grabs = QProcessEnvironment::systemEnvironment().value("VX_WINDOW_GRABS");
    const QString folder = grabs.isEmpty() ? grabs : grabs + "/geodarix-" + scenario;
    std::vector<window_contrast::Finding> all;
    const auto add = [&](QWidget* window, const QString& folderName) {
      const auto found = window_contrast::Unreadable(window, folderName, false);
      all.insert(all.end(), found.begin(), found.end());
    };
    for (int page = 0; page < form().TabDatum->count(); ++page) {
      form().TabDatum->setCurrentIndex(page);
      add(&form(), folder.isEmpty() ? folder : folder + "/page" + QString::number(page));
    }
    for (QWidget* window : std::initializer_list<QWidget*>{fd, FormUnits, fc, formAbout, fSV, fTMParameters, fProgressBar}) {
      add(window, folder);
      window->hide();
    }
    return all;
  }
};

TEST_F(GeodarixThemeContrast, EveryWindowReadableInEachTheme) {
  for (const char* theme : {"Light", "Dark"}) {
    ASSERT_TRUE(ApplyTheme(theme));
    Start();
    const auto findings = UnreadableCaptions(theme);
    EXPECT_TRUE(findings.empty()) << theme << ":\n" << window_contrast::Report(findings);
    TearDown();
  }
}

}  // namespace
