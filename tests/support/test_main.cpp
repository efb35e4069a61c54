// Test entry point for window-free tests: numbers must never depend on the
// process locale, so the tests run under whatever LC_NUMERIC the caller set.
#include <gtest/gtest.h>

#include "tests/support/PrivateConfigHome.h"

int main(int argc, char** argv) {
  const PrivateConfigHome configHome;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
