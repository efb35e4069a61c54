#pragma once
// The report window: one per calculation report, with open, save (always rich
// text), cut, copy and paste.
#include <QDialog>

class QAction;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolBar;

class TFormOutput : public QDialog {
  Q_OBJECT

 public:
  explicit TFormOutput(QWidget* parent = nullptr);

  void FormShow();
  void New1Click();
  // False when the close is cancelled.
  bool FormCloseQuery();
  void FileOpenClick();
  void FileSaveAsClick();
  void FileExitClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  void FormClose();

  // Saves the report as rich text; false (and a message) when it cannot be written.
  bool SaveReport(const QString& path);
  // Loads rich or plain text; false (and a message) when it cannot be read.
  bool LoadReport(const QString& path);

  QMenuBar* MainMenu;
  QToolBar* SpeedBar;
  QAction* OpenButton;
  QAction* SaveButton;
  QAction* CutButton;
  QAction* CopyButton;
  QAction* PasteButton;
  QAction* New1;
  QAction* FileOpen;
  QAction* FileSaveAs;
  QAction* FileExit;
  QAction* EditCut;
  QAction* EditCopy;
  QAction* EditPaste;
  QTextEdit* HelmertMemo;
  QStatusBar* StatusBar;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape: the same close as the title bar's and Exit, question included.
  void reject() override;

 private:
  // The save question; false when the user cancels.
  bool OfferToSave();
  bool RunSaveDialog();
};
