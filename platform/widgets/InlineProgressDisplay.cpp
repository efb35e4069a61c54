#include "platform/widgets/InlineProgressDisplay.h"

#include <QLabel>
#include <QProgressBar>

#include "platform/widgets/WorkProgress.h"

void InlineProgressDisplay::Show(WorkProgress& progress) {
  stage_.setText(progress.Stage());
  Update(progress);
  stage_.show();
  bar_.show();
}

void InlineProgressDisplay::Update(const WorkProgress& progress) { bar_.setValue(progress.Permille()); }

void InlineProgressDisplay::Hide() {
  stage_.hide();
  bar_.hide();
}
