#include "geodarix/files/TimeRuns.h"

#include <algorithm>
#include <iterator>

void TimeRuns::Add(long double first, long double last) {
  if (!runs_.empty() && first >= runs_.back().first && first <= runs_.back().second) {
    runs_.back().second = std::max(runs_.back().second, last);
    return;
  }
  runs_.emplace_back(first, last);
}

void TimeRuns::Close() {
  std::sort(runs_.begin(), runs_.end());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (kept > 0 && runs_[i].first <= runs_[kept - 1].second) {
      runs_[kept - 1].second = std::max(runs_[kept - 1].second, runs_[i].second);
    } else {
      runs_[kept++] = runs_[i];
    }
  }
  runs_.resize(kept);
}

bool TimeRuns::Holds(long double t) const {
  // The last run that starts at or before t.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), t,
                                      [](long double time, const auto& run) { return time < run.first; });
  return after != runs_.begin() && t <= std::prev(after)->second;
}
