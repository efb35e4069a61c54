// Test entry point for widget tests: offscreen unless the caller chose a
// platform (xvfb-run screenshots set QT_QPA_PLATFORM=xcb). The application
// object is the programs' own, so handler exceptions take the same path.
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/PrivateConfigHome.h"

#include "platform/widgets/ErrorBridge.h"

#if defined(__SANITIZE_THREAD__)
// Qt and the GLib event loop under it are not built with the thread
// sanitizer: Qt's own threads (the raster engine's pool of fill threads)
// synchronise where the sanitizer cannot see, so the allocations these
// libraries make are not reported; the tests' and the programs' own memory
// stays watched.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\ncalled_from_lib:libQt6Gui.so.6\ncalled_from_lib:libglib-2.0.so.0\n";
}
#endif

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const PrivateConfigHome configHome;
  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
