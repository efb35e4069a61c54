#pragma once
// The RTCM report window: the report built from the last received bytes of
// the correction stream, read-only, with "Clear" and "Save && Close" (into
// the current day's LOG folder). It is hidden, not destroyed, when closed.
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

class TfRTCMParsing : public QDialog {
  Q_OBJECT

 public:
  explicit TfRTCMParsing(QWidget* parent = nullptr);

  QPlainTextEdit* MemoRTCM = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnClose = nullptr;

  // One line of 8-bit text (Windows-1254).
  void AddLine(const std::string& text);
  void ClearLines();
  void btnClearClick();
  // Writes the memo to <root>/<today>/LOG/<today> Tavmor RTCM Parsing.log
  // (replacing that file) when it holds a line, then hides the window. A file
  // that cannot be written raises an error and the window stays open.
  void btnCloseClick();
};

extern TfRTCMParsing* fRTCMParsing;
