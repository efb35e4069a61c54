#pragma once
// The progress window of the long grid and file conversions. Work that runs
// on a worker thread also shows what is being done and a Cancel button.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfProgressBar : public QDialog {
  Q_OBJECT

 public:
  explicit TfProgressBar(QWidget* parent = nullptr);
  QProgressBar* progbar;
  QLabel* lWhat;        // what is being done; hidden unless set
  QPushButton* bCancel;  // hidden unless the work can be stopped

 protected:
  // Escape and the title bar's close: Cancel while the work can be stopped.
  // The window stays until the work has handed back, so a command refused
  // meanwhile always has something on screen to wait for.
  void reject() override;
};

// Shows the progress window for one conversion and hides it again (position 0)
// on every way out of the conversion, errors included. Moves the bar at most
// about 100 times: every (count div 100 + 1) items.
class ProgressSession {
 public:
  explicit ProgressSession(TfProgressBar* window);
  ~ProgressSession();
  ProgressSession(const ProgressSession&) = delete;
  ProgressSession& operator=(const ProgressSession&) = delete;

  void SetRange(int count);
  void Item(int index);
  int Step() const { return step_; }

 private:
  TfProgressBar* window_;
  int step_ = 1;
};
