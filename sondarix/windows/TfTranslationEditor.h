#pragma once
// The translation editor: one row per key of the Turkish reference file with
// its English text and its text in the chosen language. Texts are edited and
// keys added in the grid; Save writes the shown language's file through the
// translation service. English is built in and is shown read-only.
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfTranslationEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TfTranslationEditor(QWidget* parent = nullptr);
  ~TfTranslationEditor() override;

  QWidget* PanelTop = nullptr;
  QLabel* LabelLanguage = nullptr;
  QComboBox* cbLanguage = nullptr;
  QPushButton* btReload = nullptr;
  QPushButton* btSave = nullptr;
  QWidget* PanelGrid = nullptr;
  QTableWidget* sgTranslations = nullptr;  // columns: key, English, the shown language
  QWidget* PanelBottom = nullptr;
  QLineEdit* edNewKey = nullptr;
  QPushButton* btAddKey = nullptr;
  QLabel* LabelStatus = nullptr;

  // The grid holds edits or added keys not yet saved.
  bool Modified = false;

  void FormShow();
  void cbLanguageChange();
  void btReloadClick();
  void btSaveClick();
  void btAddKeyClick();
  void sgTranslationsSetEditText(int column, int row);

  // The language whose texts column 2 shows (its header).
  std::string ShownLanguage() const { return shownLanguage_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillLanguageCombo();
  void FillGrid();
  void SetStatus(const QString& text);
  std::string shownLanguage_;
  bool filling_ = false;
};

// Created by the main window's Translation Editor command at its first use.
extern TfTranslationEditor* fTranslationEditor;
