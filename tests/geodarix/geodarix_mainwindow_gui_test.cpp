// The main window shell: status bar and language switch, captions in both
// languages, help contexts, the panel split, close to tray, the theme chooser,
// the About window's version and the precision window's start values.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "geodarix/CaptionTable.h"
#include "geodarix/MultiRowTabBar.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TformAbout.h"
#include "geodarix/VersionText.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix_windows_fixture.h"
#include "platform/IniFile.h"
#include "platform/widgets/Themes.h"

namespace {

using GeodarixMainWindow = GeodarixWindowsTest;

int PanelStart(const TStatusBar* bar, int index) {
  int x = 0;
  for (int i = 0; i < index; ++i) x += bar->Panels()[static_cast<size_t>(i)].Width;
  return x;
}

TEST(GeodarixStatusPanels, PanelUnderXCoversItsOwnRangeOnly) {
  const std::vector<TStatusPanel> panels = {{250, ""}, {88, ""}, {50, ""}, {50, "EN"}};
  const std::pair<int, int> cases[] = {{0, 0},   {249, 0}, {250, 1}, {337, 1}, {338, 2},
                                       {387, 2}, {388, 3}, {437, 3}, {438, -1}, {-1, -1}};
  for (const auto& [x, panel] : cases) EXPECT_EQ(StatusPanelAt(panels, x), panel) << x;
}

TEST(GeodarixVersion, BuildCounterCarriesOnlyAboveTheLimits) {
  const std::tuple<int, int, int, const char*> cases[] = {
      {3, 0, 3, "Version 3.0.3"},   {3, 0, 100, "Version 3.0.100"}, {3, 0, 101, "Version 3.1.1"},
      {3, 10, 5, "Version 3.10.5"}, {3, 11, 5, "Version 4.1.5"},    {3, 9, 250, "Version 4.1.50"}};
  for (const auto& [major, minor, counter, text] : cases) EXPECT_EQ(VersionText(major, minor, counter), text);
}

TEST_F(GeodarixMainWindow, StartsInEnglishWithTheVersionInTheCaption) {
  Start();
  EXPECT_EQ(form().Status->Panels()[3].Text, "EN");
  EXPECT_EQ(form().windowTitle(), "Geodarix Version 3.0.3");
  EXPECT_EQ(formAbout->Version->text(), "Version 3.0.3");
  EXPECT_EQ(form().TabDatum->currentIndex(), 0);
  EXPECT_FALSE(form().CloseToTray1->isChecked());
  EXPECT_EQ(FormUnits->UDist->text(), "3");
  EXPECT_EQ(FormUnits->UDeg->text(), "8");
  EXPECT_EQ(FormUnits->UMin->text(), "6");
  EXPECT_EQ(FormUnits->USec->text(), "4");
  EXPECT_EQ(form().TabDatum->count(), 10);
  EXPECT_EQ(CaptionTableSize(), 70);
}

TEST_F(GeodarixMainWindow, LanguageFileDecidesTheStartLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"[Settings]\r\nLanguage=TR\r\n", "TR"}, {"[Settings]\r\nLanguage=tr\r\n", "EN"},
      {"[Settings]\r\nLanguage=DE\r\n", "EN"}, {"", "EN"}};
  for (const auto& [file, shown] : cases) {
    Write("vuvadedazedeva.ini", file);
    Start();
    EXPECT_EQ(form().Status->Panels()[3].Text, shown) << file;
    EXPECT_EQ(form().TabDatum->tabText(0), QString(shown) == "TR" ? "ECEF Dönüşüm" : "ECEF Trans");
    windows_.reset();
  }
}

TEST_F(GeodarixMainWindow, DoubleClickOnTheFourthPanelSwitchesAndStoresTheLanguage) {
  Start();
  TStatusBar* bar = form().Status;
  bar->resize(700, bar->height());
  const int languageX = PanelStart(bar, 3) + 10;
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(PanelStart(bar, 2) + 5, 5));
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(PanelStart(bar, 4) + 5, 5));
  EXPECT_EQ(bar->Panels()[3].Text, "EN");
  EXPECT_FALSE(Paths::FileExists(Path("vuvadedazedeva.ini")));

  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(languageX, 5));
  EXPECT_EQ(bar->Panels()[3].Text, "TR");
  EXPECT_EQ(GetLanguageIndex(), 1);
  EXPECT_EQ(IniFile(Path("vuvadedazedeva.ini")).ReadString("Settings", "Language", ""), "TR");
  QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(languageX, 5));
  EXPECT_EQ(bar->Panels()[3].Text, "EN");
  EXPECT_EQ(IniFile(Path("vuvadedazedeva.ini")).ReadString("Settings", "Language", ""), "EN");
}

TEST_F(GeodarixMainWindow, ThirdPanelTakesTheWidthLeftOver) {
  Start();
  for (const auto& [width, third] : {std::pair{500, 92}, {400, 50}, {1000, 592}}) {
    form().Status->resize(width, form().Status->height());
    EXPECT_EQ(form().Status->Panels()[2].Width, third) << width;
  }
}

TEST_F(GeodarixMainWindow, CaptionsInBothLanguages) {
  Start();
  struct Pair {
    const char* control;
    const char* english;
    const char* turkish;
  };
  const Pair pairs[] = {
      {"Grecef01", "Geographic coordinates", "Coğrafi Koordinatlar"},
      {"Graffine01", "SOURCE Coordinates", "KAYNAK Koordinatları"},
      {"GroupBox2", "Coordinates of Common Points in SOURCE and TARGET system", "Ortak Noktaların Koordinatları"},
      {"Label70", "Easting:", "Doğu:"},
      {"Label99", "X:", "X:"},
      {"DatumTransformation1", "Datum...", "Datum..."},
      {"Contents1", "Geodarix Help", "Geodarix Yardım"},
      {"About1", "About Geodarix...", "Geodarix Hakkında..."},
      {"BitBtn1", "Calculate", "Hesapla"},
  };
  auto caption = [this](const char* name) -> QString {
    if (auto* group = form().findChild<QGroupBox*>(name)) return group->title();
    if (auto* label = form().findChild<QLabel*>(name)) return label->text();
    if (auto* action = form().findChild<QAction*>(name)) return action->text();
    if (auto* button = form().findChild<QPushButton*>(name)) return button->text();
    return "<missing>";
  };
  for (int language : {1, 0}) {
    SetLanguageIndex(language);
    ApplyLanguage(&form());
    for (const Pair& pair : pairs)
      EXPECT_EQ(caption(pair.control), QString::fromUtf8(language ? pair.turkish : pair.english)) << pair.control;
    EXPECT_EQ(form().BitBtn1->text(), language ? "Hesapla" : "Calculate");
    EXPECT_EQ(form().TabDatum->tabText(0), language ? "ECEF Dönüşüm" : "ECEF Trans");
    EXPECT_EQ(form().TabDatum->tabText(6), language ? "Datum Param Tahmini" : "Datum Param Estimation");
    EXPECT_EQ(form().TabDatum->tabText(7), language ? "KMZ DXF Araçları" : "KMZ DXF Tools");
    EXPECT_EQ(form().ools2->title(), language ? "Araçlar" : "Tools");
    EXPECT_EQ(formAbout->windowTitle(), language ? "Geodarix Hakkında" : "About Geodarix");
    EXPECT_EQ(formAbout->BitBtn1->text(), language ? "Kapat" : "Close");
    EXPECT_EQ(form().windowTitle(), "Geodarix Version 3.0.3");
  }
  // The small windows keep their own "BitBtn1" captions.
  EXPECT_EQ(fd->BitBtn1->text(), "&Close");
}

TEST_F(GeodarixMainWindow, CaptionTableTranslatesOnlyInTurkish) {
  Start();
  SetLanguageIndex(1);
  EXPECT_EQ(TranslateCaption("ECEF Trans"), "ECEF Dönüşümü");
  EXPECT_EQ(TranslateCaption("Contents"), "İçerikler");
  EXPECT_EQ(TranslateCaption("Output Presicion..."), "Çıktı Hassasiyeti...");
  EXPECT_EQ(TranslateCaption("(Click to Edit)"), "(Düzenlemek için tıklayın)");
  EXPECT_EQ(TranslateCaption("d/dm/dms"), "d/dm/dms");
  EXPECT_EQ(TranslateCaption("No such caption"), "No such caption");
  EXPECT_EQ(TranslateCaption("ecef trans"), "ecef trans");
  SetLanguageIndex(0);
  EXPECT_EQ(TranslateCaption("Close"), "Close");
}

TEST_F(GeodarixMainWindow, UserPageChangesSetTheHelpContextMenuChangesDoNot) {
  Start();
  const int before = form().HelpContext();
  form().UTMTransformation1Click();
  EXPECT_EQ(form().TabDatum->currentIndex(), 2);
  form().GeoreferencigImage1Click();
  EXPECT_EQ(form().TabDatum->currentIndex(), 7);
  EXPECT_EQ(form().HelpContext(), before);
  QTabBar* tabs = form().TabDatum->tabBar();
  for (int page : {9, 0, 4}) {
    tabs->setCurrentIndex(page);  // what a click on the tab does
    EXPECT_EQ(form().HelpContext(), 30 + 10 * page);
  }
}

TEST_F(GeodarixMainWindow, EveryTabShowsAtTheDesignedWidthInBothLanguages) {
  for (const char* language : {"EN", "TR"}) {
    Write("vuvadedazedeva.ini", std::string("[Settings]\r\nLanguage=") + language + "\r\n");
    Start();
    form().showNormal();
    form().resize(960, 588);
    QApplication::processEvents();
    MultiRowTabBar* rows = form().TabDatumRows;
    ASSERT_EQ(rows->width(), 960) << language;
    EXPECT_FALSE(form().TabDatum->tabBar()->isVisible());
    EXPECT_GE(rows->RowCount(), 2) << language;
    for (int page = 0; page < form().TabDatum->count(); ++page) {
      const QRect tab = rows->TabRect(page);
      EXPECT_TRUE(rows->rect().contains(tab)) << language << " " << page;
      EXPECT_LE(rows->fontMetrics().horizontalAdvance(form().TabDatum->tabText(page)), tab.width())
          << language << " " << page;
    }
    // A click on a tab of the second row is the user's change of page.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(9).center());
    EXPECT_EQ(form().TabDatum->currentIndex(), 9) << language;
    EXPECT_EQ(form().HelpContext(), 120) << language;
    windows_.reset();
  }
}

TEST_F(GeodarixMainWindow, PagesAreSplitInHalvesRoundedDown) {
  Start();
  for (int wanted : {961, 1200}) {
    for (int attempt = 0; attempt < 3 && form().ECEF->width() != wanted; ++attempt) {
      form().resize(form().width() + wanted - form().ECEF->width(), 700);
      QApplication::processEvents();
    }
    ASSERT_EQ(form().ECEF->width(), wanted);
    for (QWidget* left : {form().EcefPanel1, form().DatumPanel1, form().TMPanel1, form().XYZPanel1,
                          form().AffinPanel1, form().SimilarityPanel1})
      EXPECT_EQ(left->width(), wanted / 2) << left->objectName().toStdString();
  }
}

// A minimise and a restore are no showing of the page: a column the user
// widened keeps its width.
TEST_F(GeodarixMainWindow, RestoreKeepsAWidenedColumn) {
  Start();
  form().showNormal();
  form().TabDatum->setCurrentWidget(form().TabUTM);
  QApplication::processEvents();
  form().utmDMS->setColumnWidth(0, form().utmDMS->columnWidth(0) + 40);
  const int widened = form().utmDMS->columnWidth(0);
  form().showMinimized();
  form().showNormal();
  QApplication::processEvents();
  EXPECT_EQ(form().utmDMS->columnWidth(0), widened);
}

TEST_F(GeodarixMainWindow, CloseToTrayHidesOnlyWhereATrayExists) {
  Start();
  form().CloseToTray1->trigger();
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("CloseToTray", "CloseToTray", ""), "1");
  // No tray (offscreen): the close goes on rather than hiding the only window.
  EXPECT_TRUE(form().FormCloseQuery());
  dialogs_->trayAvailable = true;
  EXPECT_FALSE(form().FormCloseQuery());
  EXPECT_FALSE(form().isVisible());
  EXPECT_TRUE(Paths::FileExists(Paths::IniPath()));
  form().Show1Click();
  EXPECT_TRUE(form().isVisible());
  form().Exit1Click();
  EXPECT_FALSE(form().CloseToTray1->isChecked());
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("CloseToTray", "CloseToTray", ""), "1");
  form().CloseToTray1->trigger();
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("CloseToTray", "CloseToTray", ""), "1");
  form().CloseToTray1->trigger();
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("CloseToTray", "CloseToTray", ""), "0");
}

TEST_F(GeodarixMainWindow, ThemeChooserOkKeepsTheSelectedStyleAndCancelRestores) {
  Start();
  const QString before = CurrentThemeName();
  const QStringList names = ThemeNames();
  ASSERT_GE(names.size(), 2);
  const QString other = names.last() == before ? names.first() : names.last();
  auto pick = [&](const QString& name, const char* button) {
    QTimer::singleShot(0, [&, name, button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      auto* list = dialog->findChild<QListWidget*>("ThemeList");
      ASSERT_NE(list, nullptr);
      list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first());
      // Pressed before the next preview tick.
      dialog->findChild<QPushButton*>(button)->click();
    });
    form().hemeSelection1Click();
  };
  pick(other, "ThemeCancel");
  EXPECT_EQ(CurrentThemeName(), before);
  pick(other, "ThemeOK");
  EXPECT_EQ(CurrentThemeName(), other);
  ApplyTheme(before);
}

}  // namespace
