#pragma once
// How long a test waits for something the program is to do before it takes
// the program to be broken. A busy machine, and the thread-sanitizer build
// above all, can be many times slower than a quiet one; a sound program ends
// each wait as soon as its condition holds, so the limit only decides how
// long a broken one takes to fail.
#include <chrono>
#include <thread>

inline constexpr std::chrono::seconds kWaitLimit{120};
inline constexpr int kWaitLimitMs = static_cast<int>(std::chrono::milliseconds(kWaitLimit).count());

// Looks at `done` every 10 ms, without an event loop, until it holds or the
// wait limit passed; returns `done()`.
template <typename Condition>
bool PollUntil(Condition done) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}
