#pragma once
// A label saying what is being done and a bar beside it, inside the window
// itself (the bar counts in thousandths), shown only while work runs.
#include "platform/widgets/ProgressDisplay.h"

class QLabel;
class QProgressBar;

class InlineProgressDisplay : public ProgressDisplay {
 public:
  // The label and the bar belong to the window and outlive this display.
  InlineProgressDisplay(QLabel& stage, QProgressBar& bar) : stage_(stage), bar_(bar) {}

  void Show(WorkProgress& progress) override;
  void Update(const WorkProgress& progress) override;
  void Hide() override;

 private:
  QLabel& stage_;
  QProgressBar& bar_;
};
