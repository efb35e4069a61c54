#pragma once
// The sound-velocity window: the table of mean sound velocities by whole metre
// of depth that the log merge uses when "Use SVP" is ticked. Created at
// start-up with the other windows; closing only hides it.
#include <QDialog>

#include "platform/widgets/Dialogs.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The log file dialog of the merge and depth tools: "GPS LOG FILE", its
// filters and default extension.
FileDialogOptions LogDialogOptions();

class TfSV : public QDialog {
  Q_OBJECT

 public:
  explicit TfSV(QWidget* parent = nullptr);

  QToolButton* SpeedButton55;  // Load D,SV
  QPlainTextEdit* mSVP;        // the table, one "depth velocity" line per metre
  QPlainTextEdit* HelpMemo;
  QPushButton* Close;
  QPushButton* Button1;  // Check Data
  FileDialogOptions dlg1;

  void SpeedButton55Click();
  void Button1Click();
  void CloseClick();
};
