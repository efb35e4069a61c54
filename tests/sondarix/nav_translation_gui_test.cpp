// The caption pass and the language switch over the program's windows, with a
// Turkish file built from the captions the pass itself reports as missing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <map>
#include <set>
#include <unistd.h>

#include "ProgramWindowsTest.h"
#include "platform/IniFile.h"
#include "platform/TextFiles.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/translation/LanguageFile.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/translation/TTavmorTranslation.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TformAbout.h"

namespace {

using sondarix_test::ProgramWindowsTest;

// Every text a user can read on the listed windows (window titles, labels,
// buttons of every kind, group boxes, tab pages, menu items), by object and slot.
using Captions = std::map<std::pair<const QObject*, int>, QString>;

void Collect(const QObject* object, Captions& captions) {
  if (auto* label = qobject_cast<const QLabel*>(object)) captions[{object, 0}] = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(object)) captions[{object, 0}] = button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(object)) captions[{object, 0}] = group->title();
  if (auto* action = qobject_cast<const QAction*>(object)) captions[{object, 0}] = action->text();
  if (auto* tabs = qobject_cast<const QTabWidget*>(object))
    for (int page = 0; page < tabs->count(); ++page) captions[{object, page}] = tabs->tabText(page);
  if (auto* widget = qobject_cast<const QWidget*>(object); widget && widget->isWindow())
    captions[{object, -1}] = widget->windowTitle();
  for (const QObject* child : object->children()) Collect(child, captions);
}

std::vector<QWidget*> ListedWindows() {
  return {FNav,      fRealtime, Navset,           Offsets,   FShape,    fSVP,  formAbout,
          FMsg,      FGPS,      frmNTRIPSettings, fRunline1, fWaterfal, fTheme};
}

Captions Snapshot() {
  Captions captions;
  for (QWidget* window : ListedWindows()) Collect(window, captions);
  // The clock of the offsets window runs on its own.
  captions.erase({Offsets->time, 0});
  // The language code has its own rule.
  captions.erase({FNav->StatusPanels[4], 0});
  return captions;
}

// What the pass leaves alone: tool buttons without a fixed key, the status
// bar, and the echogram and theme windows but for their titles and two buttons.
bool KeepsItsText(const QObject* object) {
  const std::set<const QObject*> fixed = {FNav->Realtime,     FNav->bSelectTracks, FNav->bDelSelected, FNav->bFollowVessel,
                                          FNav->ToolButton13, FNav->ConnectIcon,   FNav->ToolButton11, FNav->btEventAdd,
                                          FNav->btEventReset, FNav->Zoomin,        FNav->Zoomout,      FNav->bOpen,
                                          FNav->bSave,        FNav->tbRunline,     fTheme,             fTheme->bSaveExit,
                                          fTheme->bCancel,    fWaterfal};
  if (fixed.count(object)) return false;
  if (qobject_cast<const QToolButton*>(object)) return true;
  for (const QObject* up = object; up; up = up->parent())
    if (qobject_cast<const QStatusBar*>(up) || up == fTheme || up == fWaterfal) return true;
  return false;
}

// "Ş " + the key: Turkish letters, and never a key itself.
std::string Turkish(const std::string& key) { return "\xDE " + key; }

class CaptionPass : public ProgramWindowsTest {
 protected:
  std::string Languages() const { return box.ProgramDir() + "/Languages/"; }
  std::string Ini(const char* key) const { return IniFile(Paths::IniPath()).ReadString("SETTINGS", key, "?"); }

  // A Turkish file for every caption that a pass in a language without a file
  // lists as missing, the empty caption aside.
  void WriteTurkishForEveryCaption() {
    Translation->SetLanguage("xx");
    FNav->TranslateAllWindows();
    std::vector<std::string> keys;
    ASSERT_TRUE(LoadStringList(Languages() + "missing.log", keys));
    TranslationMap pairs;
    for (const std::string& key : keys)
      if (!key.empty()) pairs[key] = Turkish(key);
    ASSERT_GT(pairs.size(), 100u);
    ASSERT_TRUE(WriteFileAtomic(Languages() + "tr.json", LanguageFileText(pairs)));
    std::remove((Languages() + "missing.log").c_str());
    Translation->SetLanguage("en");
    FNav->TranslateAllWindows();
  }
  static QString T(const QString& key) {
    return QString::fromStdString(Cp1254ToUtf8(Turkish(Utf8ToCp1254(key.toStdString()))));
  }
};

TEST_F(CaptionPass, EnglishTurkishEnglishGivesBackEveryCaption) {
  StartWindows();
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "EN");
  EXPECT_EQ(FNav->bSelectTracks->text(), "Select Tracks");  // fixed key, not the designed "Select Track"
  WriteTurkishForEveryCaption();
  const Captions english = Snapshot();

  QTest::mouseDClick(FNav->sStatusBar, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Translation->CurrentLanguage, "tr");
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "TR");
  EXPECT_EQ(Ini("Language"), "tr");
  const Captions turkish = Snapshot();
  ASSERT_EQ(turkish.size(), english.size());
  for (const auto& [slot, text] : english) {
    if (text.isEmpty()) continue;
    EXPECT_EQ(turkish.at(slot), KeepsItsText(slot.first) ? text : T(text)) << slot.first->objectName().toStdString() << " " << text.toStdString();
  }
  // A sample of every kind and of every listed window.
  EXPECT_EQ(FNav->File1->title(), T("File"));
  EXPECT_EQ(FNav->In1->text(), T("In"));
  EXPECT_EQ(FNav->Realtime->text(), T("Realtime"));
  EXPECT_EQ(FNav->bSelectTracks->text(), T("Select Tracks"));
  EXPECT_EQ(FNav->tbRunline->text(), T("Runline"));
  EXPECT_EQ(FNav->Zoomextents->text(), "Extents");  // a tool button without a fixed key
  EXPECT_EQ(FGPS->SensorEnabled->text(), T("Sensor Enabled"));
  EXPECT_EQ(FGPS->PageControl1->tabText(0), T(english.at({FGPS->PageControl1, 0})));
  EXPECT_EQ(fRealtime->GPSGroupBox->title(), T(" GPS Status "));
  EXPECT_EQ(frmNTRIPSettings->windowTitle(), T("Tavmor NTRIP Client"));
  EXPECT_EQ(fWaterfal->windowTitle(), T("Acoustics Waterfall"));
  EXPECT_EQ(fTheme->windowTitle(), T("Theme Selection"));
  EXPECT_EQ(fTheme->bSaveExit->text(), T("Save && Exit"));
  for (QWidget* window : ListedWindows())
    EXPECT_TRUE(window->windowTitle().startsWith(T(""))) << window->objectName().toStdString();
  // Edits and the other status panels keep their texts.
  EXPECT_EQ(FGPS->eScreenshotInterval->text(), "60");
  EXPECT_FALSE(FNav->StatusPanels[0]->text().startsWith(T("")));
  EXPECT_FALSE(Paths::FileExists(Languages() + "missing.log"));

  FNav->TranslateAllWindows();
  EXPECT_EQ(Snapshot(), turkish);

  QTest::mouseDClick(FNav->sStatusBar, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "EN");
  EXPECT_EQ(Ini("Language"), "en");
  const Captions back = Snapshot();
  // Keys are 8-bit text: a character outside Windows-1254 (the profile
  // window's arrows) comes back as the '?' that was translated.
  for (const auto& [slot, text] : english)
    EXPECT_EQ(back.at(slot), QString::fromStdString(Cp1254ToUtf8(Utf8ToCp1254(text.toStdString()))))
        << slot.first->objectName().toStdString();
}

TEST_F(CaptionPass, StoredLanguageIsSwitchedToAtCreationAndLeftThroughEnglish) {
  Paths::ForceDirectories(Languages());
  WriteFileAtomic(Languages() + "de.json", "{\"File\": \"Datei\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=de\r\n");
  StartWindows();
  EXPECT_EQ(Translation->CurrentLanguage, "de");
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "DE");
  EXPECT_EQ(FNav->File1->title(), "Datei");
  EXPECT_EQ(TOffsets::LanguageCode(), "de");
  FNav->ToggleLanguage();
  EXPECT_EQ(Translation->CurrentLanguage, "en");
  EXPECT_EQ(FNav->File1->title(), "File");
  FNav->ToggleLanguage();
  EXPECT_EQ(Translation->CurrentLanguage, "tr");
  EXPECT_EQ(Ini("Language"), "tr");
  FNav->ToggleLanguage();
  EXPECT_EQ(Translation->CurrentLanguage, "en");
}

TEST_F(CaptionPass, LabelledEditKeepsItsTextOnlyTheLabelIsTranslated) {
  StartWindows();
  ASSERT_TRUE(WriteFileAtomic(Languages() + "tr.json", "{\"Width\": \"Gen\\u0131\\u015Flik\", \"3\": \"\\u00FC\\u00E7\"}"));
  auto* edit = new QLineEdit("3", FShape);
  auto* label = new QLabel("Width", FShape);
  label->setBuddy(edit);
  FNav->ToggleLanguage();
  EXPECT_EQ(label->text(), QString::fromUtf8("Genışlik"));
  EXPECT_EQ(edit->text(), "3");
}

// The folder replaced by a file: no log can be written, whoever runs the test.
TEST_F(CaptionPass, UnwritableLanguagesFolderCompletesThePassWithOneMessageLine) {
  StartWindows();
  const std::string folder = box.ProgramDir() + "/Languages";
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(folder, "not a folder"));
  FMsg->Msg->clear();
  FNav->ToggleLanguage();
  EXPECT_EQ(Translation->CurrentLanguage, "tr");
  EXPECT_EQ(fTheme->bCancel->text(), "Cancel");  // the pass reached its last window
  EXPECT_EQ(FMsg->Msg->toPlainText().count("missing.log"), 1);
  FNav->ToggleLanguage();
  EXPECT_EQ(FMsg->Msg->toPlainText().count("missing.log"), 1);  // nothing is missing in English
}

}  // namespace
