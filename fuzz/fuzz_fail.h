#pragma once
// A broken invariant in a fuzz target: say which, and abort so libFuzzer keeps
// the input that broke it.
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}
