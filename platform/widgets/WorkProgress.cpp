#include "platform/widgets/WorkProgress.h"

#include <algorithm>

void WorkProgress::SetStage(const QString& stage) {
  const std::lock_guard<std::mutex> lock(mutex_);
  stage_ = stage;
}

QString WorkProgress::Stage() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stage_;
}

void WorkProgress::SetFraction(long long done, long long total) {
  if (total > 0) SetPermille(static_cast<int>(std::clamp(done, 0LL, total) * 1000 / total));
}
