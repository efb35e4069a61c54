#pragma once
// A measurement in a child process of its own, so that its wall time and peak
// memory (ru_maxrss) belong to it alone and not to the benchmark's earlier steps.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/bench_process_memory.h"

struct ChildRun {
  double seconds = 0, peakMb = 0;
  long count = 0;
};

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `work` in a child; its result travels back through a pipe: the seconds
// it measured itself (or -1 for the child's whole wall time) and a count.
inline ChildRun InChild(const std::function<void(double& seconds, long& count)>& work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double seconds = -1;
    long count = 0;
    work(seconds, count);
    const double result[2] = {seconds, static_cast<double>(count)};
    if (write(fds[1], result, sizeof result) != sizeof result) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  double result[2] = {-1, 0};
  if (read(fds[0], result, sizeof result) != sizeof result) result[0] = -1;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a benchmark child failed\n");
    std::exit(2);
  }
  return {result[0] >= 0 ? result[0] : wall, usage.ru_maxrss / 1024.0, static_cast<long>(result[1])};
}

// Medians of `runs` runs of `one`, with the count of the last.
inline ChildRun MedianOfRuns(int runs, const std::function<ChildRun()>& one) {
  std::vector<double> seconds, peaks;
  long count = 0;
  for (int i = 0; i < runs; ++i) {
    const ChildRun r = one();
    seconds.push_back(r.seconds);
    peaks.push_back(r.peakMb);
    count = r.count;
  }
  return {Median(seconds), Median(peaks), count};
}
