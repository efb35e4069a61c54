#pragma once
// How many of a sweep's seeded random cases a test runs. Under the address
// sanitizer every conversion costs twenty to thirty times as much, and the
// sweeps of the number texts would take minutes; a tenth of their cases still
// walks every path of the code for memory faults, while the plain build runs
// every case.
constexpr int SweepCases(int cases) {
#if defined(__SANITIZE_ADDRESS__)
  return cases / 10;
#else
  return cases;
#endif
}
