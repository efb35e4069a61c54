#pragma once
// How long a test waits for something the program is to do before it takes
// the program to be broken. A busy machine, and the thread-sanitizer build
// above all, can be many times slower than a quiet one; a sound program ends
// each wait as soon as its condition holds, so the limit only decides how
// long a broken one takes to fail.
#include <chrono>

inline constexpr std::chrono::seconds kWaitLimit{120};
inline constexpr int kWaitLimitMs = static_cast<int>(std::chrono::milliseconds(kWaitLimit).count());
