// The translation editor opened from the main window's menu: the grid after
// each fill, the question on a language change, Add Key, and Save of the
// current, another and the English language, a failed write included.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../ProgramWindowsTest.h"
#include "platform/TextFiles.h"
#include "sondarix/translation/TTavmorTranslation.h"
#include "sondarix/windows/TfTranslationEditor.h"

namespace {

using sondarix_test::ProgramWindowsTest;

const std::string kBom = "\xEF\xBB\xBF";

class TranslationEditor : public ProgramWindowsTest {
 protected:
  std::string Languages() const { return box.ProgramDir() + "/Languages/"; }
  void WriteLanguage(const std::string& code, const std::string& json) {
    Paths::ForceDirectories(Languages());
    ASSERT_TRUE(WriteFileAtomic(Languages() + code + ".json", json));
  }
  std::string ReadLanguage(const std::string& code) const { return box.Read(Languages() + code + ".json"); }
  TfTranslationEditor& Open() {
    FNav->TranslationEditor1->trigger();
    EXPECT_NE(fTranslationEditor, nullptr);
    return *fTranslationEditor;
  }
  static QStringList Column(const TfTranslationEditor& editor, int column) {
    QStringList texts;
    for (int row = 0; row < editor.sgTranslations->rowCount(); ++row)
      texts << (editor.sgTranslations->item(row, column) ? editor.sgTranslations->item(row, column)->text() : "");
    return texts;
  }
  static void Choose(TfTranslationEditor& editor, const char* code) {
    editor.cbLanguage->setCurrentIndex(editor.cbLanguage->findText(code));
  }
  static QString Status(const TfTranslationEditor& editor) { return editor.LabelStatus->text(); }
};

TEST_F(TranslationEditor, EnglishByDefaultShowsTheKeysReadOnlyAndSavesNothing) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\", \"Open\": \"A\\u00e7\"}");
  StartWindows();
  TfTranslationEditor& editor = Open();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.cbLanguage->currentText(), "en");
  EXPECT_EQ(editor.sgTranslations->horizontalHeaderItem(2)->text(), "en");
  EXPECT_EQ(Column(editor, 0), (QStringList{"Open", "Save"}));
  EXPECT_EQ(Column(editor, 2), (QStringList{"Open", "Save"}));
  EXPECT_FALSE(editor.sgTranslations->item(0, 2)->flags() & Qt::ItemIsEditable);
  editor.btSaveClick();
  EXPECT_EQ(Status(editor), "English is built in - nothing to save");
  EXPECT_FALSE(Paths::FileExists(Languages() + "en.json"));
  // The same window again on the next use.
  TfTranslationEditor* first = &editor;
  EXPECT_EQ(&Open(), first);
}

TEST_F(TranslationEditor, WithoutATurkishFileOneEmptyRow) {
  StartWindows();
  TfTranslationEditor& editor = Open();
  EXPECT_EQ(editor.sgTranslations->rowCount(), 1);
  EXPECT_EQ(Column(editor, 0), QStringList{""});
}

TEST_F(TranslationEditor, SavingTheCurrentLanguageStoresEveryShownText) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\", \"Open\": \"\", \"Exit\": \"x\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=tr\r\n");
  StartWindows();
  TfTranslationEditor& editor = Open();
  EXPECT_EQ(editor.cbLanguage->currentText(), "tr");
  EXPECT_EQ(Column(editor, 2), (QStringList{"x", "", "Kaydet"}));
  editor.sgTranslations->item(0, 2)->setText(QString::fromUtf8("Çıkış"));
  EXPECT_TRUE(editor.Modified);
  EXPECT_EQ(Status(editor), "Modified");
  editor.edNewKey->setText("  Close\t");
  editor.btAddKeyClick();
  EXPECT_EQ(Column(editor, 1).last(), "Close");
  editor.btSaveClick();
  EXPECT_EQ(Status(editor), "Saved!");
  EXPECT_FALSE(editor.Modified);
  EXPECT_EQ(ReadLanguage("tr"), kBom +
                                    "{\r\n  \"Close\": \"\",\r\n  \"Exit\": \"\xC3\x87\xC4\xB1k\xC4\xB1\xC5\x9F\",\r\n"
                                    "  \"Open\": \"\",\r\n  \"Save\": \"Kaydet\"\r\n}\r\n");
}

TEST_F(TranslationEditor, TypingInATextCellMarksTheGridModifiedAtOnce) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=tr\r\n");
  StartWindows();
  TfTranslationEditor& editor = Open();
  editor.sgTranslations->editItem(editor.sgTranslations->item(0, 2));
  auto* cell = editor.sgTranslations->findChild<QLineEdit*>();
  ASSERT_NE(cell, nullptr);
  QTest::keyClick(cell, Qt::Key_X);
  EXPECT_TRUE(editor.Modified);
  EXPECT_EQ(Status(editor), "Modified");
}

TEST_F(TranslationEditor, AddKeyRules) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\"}");
  StartWindows();
  TfTranslationEditor& editor = Open();
  editor.LabelStatus->setText("before");
  editor.edNewKey->setText(" \t ");
  editor.btAddKeyClick();
  EXPECT_EQ(Status(editor), "before");
  EXPECT_FALSE(editor.Modified);
  editor.edNewKey->setText("Save");
  editor.btAddKeyClick();
  EXPECT_EQ(Status(editor), "Key already exists");
  EXPECT_EQ(editor.sgTranslations->rowCount(), 1);
  EXPECT_FALSE(editor.Modified);
  editor.edNewKey->setText("save");
  editor.btAddKeyClick();
  EXPECT_EQ(Status(editor), "Key added - don't forget to save");
  EXPECT_EQ(Column(editor, 0), (QStringList{"Save", "save"}));
  EXPECT_EQ(Column(editor, 2), (QStringList{"Save", ""}));
  EXPECT_TRUE(editor.edNewKey->text().isEmpty());
  EXPECT_TRUE(editor.Modified);
}

TEST_F(TranslationEditor, LanguageChangeAsksYesNoCancel) {
  WriteLanguage("tr", "{\"Open\": \"A\\u00e7\", \"Save\": \"Kaydet\"}");
  WriteLanguage("de", "{\"Save\": \"Speichern\", \"Only\": \"de\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=tr\r\n");
  StartWindows();
  TfTranslationEditor& editor = Open();

  // Cancel: the grid keeps the former language and its edits.
  editor.sgTranslations->item(1, 2)->setText("Sakla");
  Dialogs().QueueAnswer(mrCancel);
  Choose(editor, "de");
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Calls().back().text, "Do you want to save changes?");
  EXPECT_EQ(Dialogs().Calls().back().buttons, mbYesNoCancel);
  EXPECT_EQ(editor.ShownLanguage(), "tr");
  EXPECT_EQ(editor.cbLanguage->currentText(), "de");
  EXPECT_EQ(Column(editor, 2), (QStringList{QString::fromUtf8("Aç"), "Sakla"}));
  EXPECT_TRUE(editor.Modified);

  // Yes: the edits go into the file of the language shown, then the new one is shown.
  Dialogs().QueueAnswer(mrYes);
  Choose(editor, "en");
  EXPECT_EQ(ReadLanguage("tr"), kBom + "{\r\n  \"Open\": \"A\xC3\xA7\",\r\n  \"Save\": \"Sakla\"\r\n}\r\n");
  EXPECT_EQ(editor.ShownLanguage(), "en");
  EXPECT_FALSE(editor.Modified);
  EXPECT_EQ(Status(editor), "");

  // No: the edits are dropped. Rows follow the Turkish file's keys whatever the language.
  Choose(editor, "de");
  EXPECT_EQ(Column(editor, 0), (QStringList{"Open", "Save"}));
  EXPECT_EQ(Column(editor, 2), (QStringList{"Open", "Speichern"}));
  editor.edNewKey->setText("Exit");
  editor.btAddKeyClick();
  Dialogs().QueueAnswer(mrNo);
  Choose(editor, "tr");
  EXPECT_EQ(Column(editor, 0), (QStringList{"Open", "Save"}));
  EXPECT_EQ(ReadLanguage("de"), "{\"Save\": \"Speichern\", \"Only\": \"de\"}");
}

TEST_F(TranslationEditor, SavingAnotherLanguageMergesIntoItsFile) {
  WriteLanguage("tr", "{\"Open\": \"A\\u00e7\", \"Save\": \"Kaydet\"}");
  WriteLanguage("de", "{\"Save\": \"Speichern\", \"Only\": \"de\"}");
  StartWindows();
  TfTranslationEditor& editor = Open();
  Choose(editor, "de");
  editor.sgTranslations->item(0, 2)->setText(QString::fromUtf8("Öffnen"));
  editor.btSaveClick();
  EXPECT_EQ(Status(editor), "Saved!");
  EXPECT_EQ(ReadLanguage("de"), kBom + "{\r\n  \"Only\": \"de\",\r\n  \"Open\": \"\xC3\x96""ffnen\",\r\n"
                                       "  \"Save\": \"Speichern\"\r\n}\r\n");
  // The interface language is untouched.
  EXPECT_EQ(Translation->CurrentLanguage, "en");
}

TEST_F(TranslationEditor, FailedWriteSaysSoAndStaysModified) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=tr\r\n");
  StartWindows();
  TfTranslationEditor& editor = Open();
  editor.sgTranslations->item(0, 2)->setText("Sakla");
  SetAtomicWriteHook([](const std::string&) { return false; });
  editor.btSaveClick();
  // A failed save answered Yes keeps the edits on screen.
  Dialogs().QueueAnswer(mrYes);
  Choose(editor, "en");
  SetAtomicWriteHook({});
  EXPECT_EQ(Status(editor), QString::fromStdString("Save failed: " + Languages() + "tr.json"));
  EXPECT_TRUE(editor.Modified);
  EXPECT_EQ(editor.ShownLanguage(), "tr");
  EXPECT_EQ(ReadLanguage("tr"), "{\"Save\": \"Kaydet\"}");
}

TEST_F(TranslationEditor, ReloadReadsTheFilesAgainAndDropsEdits) {
  WriteLanguage("tr", "{\"Save\": \"Kaydet\"}");
  box.WriteIni("[SETTINGS]\r\nLanguage=tr\r\n");
  StartWindows();
  TfTranslationEditor& editor = Open();
  editor.sgTranslations->item(0, 2)->setText("edited");
  WriteLanguage("tr", "{\"Save\": \"Sakla\", \"Open\": \"A\\u00e7\"}");
  WriteLanguage("fr", "{}");
  editor.btReloadClick();
  EXPECT_EQ(Status(editor), "Reloaded");
  EXPECT_FALSE(editor.Modified);
  EXPECT_EQ(Column(editor, 2), (QStringList{QString::fromUtf8("Aç"), "Sakla"}));
  EXPECT_NE(editor.cbLanguage->findText("fr"), -1);
  EXPECT_EQ(Translation->Translate("Save"), "Sakla");
}

}  // namespace
