#pragma once
// Stretches of time on one scale, each from its first to its last moment
// (both held): where a log has lines close enough in time to stand for the
// whole stretch. Runs are added in any order; those that overlap join.
#include <cstddef>
#include <utility>
#include <vector>

class TimeRuns {
 public:
  // A run from `first` to `last`; one after the run added last that overlaps
  // it (as a log's runs mostly do when read in order) extends it.
  void Add(long double first, long double last);
  // Every run added before, in order of time; the runs then are disjoint.
  // Call once all runs are added and before Holds.
  void Close();

  bool Holds(long double t) const;

 private:
  std::vector<std::pair<long double, long double>> runs_;
};
