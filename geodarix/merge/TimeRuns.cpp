#include "geodarix/merge/TimeRuns.h"

#include <algorithm>

#include "geodarix/merge/RisingSearch.h"

void TimeRuns::Add(double from, double to) {
  if (!(from < to)) return;
  if (!runs_.empty() && from >= runs_.back().first && from <= runs_.back().second) {
    runs_.back().second = std::max(runs_.back().second, to);
    return;
  }
  runs_.emplace_back(from, to);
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

bool TimeRuns::Holds(double t) const {
  std::size_t hint = 0;
  return Holds(t, hint);
}

bool TimeRuns::Holds(double t, std::size_t& hint) const {
  // The first run that ends after t.
  const std::size_t run = FirstAfter(runs_, t, hint, [](double time, const auto& r) { return time < r.second; });
  return run < runs_.size() && runs_[run].first <= t;
}

bool TimeRuns::Meets(double from, double to) const {
  // The first run that ends after `from`.
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), from,
                                      [](double time, const auto& run) { return time < run.second; });
  return after != runs_.end() && after->first <= to;
}
