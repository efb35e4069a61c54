// Every page of the main window in English and in Turkish: no caption is cut
// off at the window's design size, and a picture of each page is kept in
// <build>/screenshots for a look (under xvfb-run with QT_QPA_PLATFORM=xcb the
// pictures use the real fonts).
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "geodarix/CaptionTable.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/Tfc.h"
#include "geodarix/TformAbout.h"
#include "geodarix_windows_fixture.h"

namespace {

using GeodarixScreens = GeodarixWindowsTest;

// Captions whose text needs more room than their control has.
QStringList ClippedCaptions(QWidget* page) {
  QStringList clipped;
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
    if (label->width() < label->fontMetrics().horizontalAdvance(label->text()))
      clipped << label->objectName() + ": " + label->text();
  }
  for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    if (button->width() < button->sizeHint().width() - 4) clipped << button->objectName() + ": " + button->text();
  }
  for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
    if (!group->isVisible() || group->title().isEmpty()) continue;
    if (group->width() < group->fontMetrics().horizontalAdvance(QString(group->title()).remove('&')) + 16)
      clipped << group->objectName() + ": " + group->title();
  }
  return clipped;
}

TEST_F(GeodarixScreens, EveryPageInBothLanguagesShowsItsCaptionsWhole) {
  Start();
  form().showNormal();
  form().resize(1280, 800);
  QApplication::processEvents();
  const QString folder = QString(VX_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  for (int language : {0, 1}) {
    SetLanguageIndex(language);
    ApplyLanguage(&form());
    for (int page = 0; page < form().TabDatum->count(); ++page) {
      form().SetActivePageIndex(page);
      QApplication::processEvents();
      const QStringList clipped = ClippedCaptions(form().TabDatum->widget(page));
      EXPECT_TRUE(clipped.isEmpty()) << (language ? "TR" : "EN") << " page " << page << ": "
                                     << clipped.join(", ").toStdString();
      const QString file = QString("%1/geodarix_%2_page%3.png").arg(folder, language ? "tr" : "en").arg(page);
      EXPECT_TRUE(form().grab().save(file)) << file.toStdString();
    }
  }
}

TEST_F(GeodarixScreens, SmallWindowsShowTheirCaptionsWhole) {
  Start();
  const QString folder = QString(VX_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  const std::pair<QWidget*, const char*> windows[] = {
      {fd, "datum"}, {FormUnits, "units"}, {fTMParameters, "tm"}, {fc, "clipboard"}, {formAbout, "about"}};
  for (const auto& [window, name] : windows) {
    window->show();
    QApplication::processEvents();
    const QStringList clipped = ClippedCaptions(window);
    EXPECT_TRUE(clipped.isEmpty()) << name << ": " << clipped.join(", ").toStdString();
    EXPECT_TRUE(window->grab().save(QString("%1/geodarix_%2.png").arg(folder, name)));
    window->hide();
  }
}

}  // namespace
