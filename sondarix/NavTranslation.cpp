// The language switch on the status bar, the caption pass over the program's
// windows, and the translation editor's command.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <initializer_list>
#include <utility>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/translation/CaptionTranslation.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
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
#include "sondarix/windows/TfTranslationEditor.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TformAbout.h"

void TFNav::CreateTranslation(const std::string& language) {
  if (!Translation) {
    TranslationService = std::make_unique<TTavmorTranslation>();
    Translation = TranslationService.get();
  }
  if (language != "en") Translation->SetLanguage(language);
}

void TFNav::ShowLanguageCode() {
  QLabel* languagePanel = StatusPanels[4];
  languagePanel->setText(QString::fromStdString(Translation->CurrentLanguage).toUpper());
}

// Every switch passes through English: from any other language, a stored "de"
// included, to English, and from English to Turkish.
void TFNav::ToggleLanguage() {
  if (!Translation) return;
  Translation->SetLanguage(Translation->CurrentLanguage == "en" ? "tr" : "en");
  ShowLanguageCode();
  TranslateAllWindows();
  IniFile(Paths::IniPath()).WriteString("SETTINGS", "Language", Translation->CurrentLanguage);
}

void TFNav::TranslateAllWindows() {
  if (!Translation) return;
  for (QAction* item : MainMenu1->actions()) TranslateMenuItem(item);

  // Tool buttons take their captions from fixed keys, whatever they show now.
  const auto fromKey = [](const char* key) { return TranslateCaption(QString::fromUtf8(key)); };
  Realtime->setText(fromKey(Realtime->isChecked() ? "Stop" : "Realtime"));
  const std::pair<QToolButton*, const char*> fixedKeys[] = {
      {bSelectTracks, "Select Tracks"}, {bDelSelected, "Delete Selected"}, {bFollowVessel, "Follow Vessel"},
      {ToolButton13, "Do Not Follow"},  {ConnectIcon, "Connect"},          {ToolButton11, "Clear Shapes"},
      {btEventAdd, "Add Event"},        {btEventReset, "Reset Event"},     {Zoomin, "Zoom In"},
      {Zoomout, "Zoom Out"},            {bOpen, "Open"},                   {bSave, "Save"},
      {tbRunline, "Runline"},
  };
  for (const auto& [button, key] : fixedKeys) button->setText(fromKey(key));

  TranslateWindow(this);
  const std::initializer_list<QWidget*> windows = {
      fRealtime,
      Navset,
      Offsets,
      FShape,
      fSVP,
      formAbout,
      FMsg,
      FGPS,
      frmNTRIPSettings,
      fRunline1,
  };
  for (QWidget* window : windows) TranslateWindow(window);
  if (fWaterfal) fWaterfal->setWindowTitle(fromKey("Acoustics Waterfall"));
  if (fTheme) {
    fTheme->setWindowTitle(fromKey("Theme Selection"));
    if (fTheme->bSaveExit) fTheme->bSaveExit->setText(fromKey("Save && Exit"));
    if (fTheme->bCancel) fTheme->bCancel->setText(fromKey("Cancel"));
  }

  // A log that cannot be written must not stop the pass half-way; one line says so.
  if (Translation->TakeMissingLogFailure())
    ShowMessageLine("Untranslated captions could not be listed in " + Translation->LanguagesPath + "missing.log");
}

void TFNav::TranslationEditor1Click() {
  if (!TranslationEditorWindow) {
    TranslationEditorWindow = std::make_unique<TfTranslationEditor>();
    fTranslationEditor = TranslationEditorWindow.get();
  }
  fTranslationEditor->show();
  fTranslationEditor->raise();
  fTranslationEditor->activateWindow();
}
