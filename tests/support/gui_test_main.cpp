// Test entry point for widget tests: offscreen unless the caller chose a
// platform (xvfb-run screenshots set QT_QPA_PLATFORM=xcb). The application
// object is the programs' own, so handler exceptions take the same path.
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/PrivateConfigHome.h"

#include "platform/widgets/ErrorBridge.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const PrivateConfigHome configHome;
  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
