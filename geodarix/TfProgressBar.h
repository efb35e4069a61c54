#pragma once
// The progress window of the long grid and file conversions.
#include <QDialog>

class QProgressBar;

class TfProgressBar : public QDialog {
  Q_OBJECT

 public:
  explicit TfProgressBar(QWidget* parent = nullptr);
  QProgressBar* progbar;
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
