#pragma once
// Stretches of time on one scale, each from its first moment up to, not
// including, its end: where a log has two lines close enough in time to stand
// for the time between them. Runs are added in any order; those that overlap
// or touch join.
#include <cstddef>
#include <utility>
#include <vector>

class TimeRuns {
 public:
  // The run [from, to); one that starts in the run added last (as a log's runs
  // mostly do when read in order) extends it.
  void Add(double from, double to);
  // Every run added before, in order of time; the runs then are disjoint.
  // Call once all runs are added and before Holds.
  void Close();

  bool Empty() const { return runs_.empty(); }
  const std::vector<std::pair<double, double>>& Runs() const { return runs_; }

  bool Holds(double t) const;
  // Whether a run holds a time from `from` to `to`, both held.
  bool Meets(double from, double to) const;
  // The same, quicker for times asked in rising order: `hint` (0 at first)
  // keeps where the last time was found.
  bool Holds(double t, std::size_t& hint) const;

 private:
  std::vector<std::pair<double, double>> runs_;
};
