#pragma once
// Runs some tests of the running test program again in a child process with
// an environment of their own: a screen layout of the offscreen platform, or
// an Xvfb display of their own, under a real window manager (openbox) or
// none. The
// inner tests skip themselves unless kInnerTestRun is set; the calling test
// fails when they fail.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <string>

#include "tests/support/WaitLimit.h"

inline constexpr const char* kInnerTestRun = "VX_INNER_TEST_RUN";

inline bool IsInnerTestRun() { return std::getenv(kInnerTestRun) != nullptr; }

// Runs the tests that `filter` selects with `environment`, expecting exactly
// `count` of them to pass.
inline void RunInnerTests(const QString& filter, QProcessEnvironment environment, int count) {
  environment.insert(kInnerTestRun, "1");
  QProcess inner;
  inner.setProcessEnvironment(environment);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
  // Each of the inner tests may take up to the wait limit.
  const bool finished = inner.waitForFinished(count * kWaitLimitMs);
  const std::string log = QString::fromUtf8(inner.readAll()).toStdString();
  ASSERT_TRUE(finished) << log;
  ASSERT_EQ(inner.exitCode(), 0) << log;
  ASSERT_NE(log.find("[  PASSED  ] " + std::to_string(count) + " test"), std::string::npos) << log;
}

// The same on an Xvfb display of their own, of `screen` pixels ("1280x800"),
// under openbox when `windowManager`, with a home and configuration folders
// of their own. Without Xvfb (or openbox, when asked for) the calling test is
// skipped, or fails when CI=true.
inline void RunInnerTestsOnDisplay(const QString& filter, int count, bool windowManager,
                                   const QString& screen = "1280x800") {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  const QString openbox = windowManager ? QStandardPaths::findExecutable("openbox") : QString("none");
  if (xvfb.isEmpty() || openbox.isEmpty()) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "Xvfb and openbox are needed";
    GTEST_SKIP() << "Xvfb or openbox missing";
  }
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // Xvfb picks a free display and writes its number to its output.
  QProcess display;
  display.start(xvfb, {"-displayfd", "1", "-screen", "0", screen + "x24", "-nolisten", "tcp"});
  ASSERT_TRUE(display.waitForStarted(kWaitLimitMs));
  ASSERT_TRUE(display.waitForReadyRead(kWaitLimitMs)) << "Xvfb did not start";
  const QString number = QString::fromUtf8(display.readLine()).trimmed();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", ":" + number);
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
  environment.insert("XDG_CACHE_HOME", home.path() + "/cache");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  QProcess manager;
  bool managing = true;
  if (windowManager) {
    // openbox runs its start-up command once it manages the screen.
    const QString ready = home.path() + "/wm-ready";
    manager.setProcessEnvironment(environment);
    manager.setProcessChannelMode(QProcess::MergedChannels);
    manager.start(openbox, {"--startup", "touch " + ready});
    ASSERT_TRUE(manager.waitForStarted(kWaitLimitMs));
    managing = QTest::qWaitFor([&] { return QFile::exists(ready); }, kWaitLimitMs);
  }
  if (managing) RunInnerTests(filter, environment, count);
  if (windowManager) {
    manager.terminate();
    manager.waitForFinished(5000);
  }
  display.terminate();
  display.waitForFinished(5000);
  ASSERT_TRUE(managing) << "openbox did not start: " << manager.readAll().toStdString();
}

inline void RunInnerTestsUnderWindowManager(const QString& filter, int count) {
  RunInnerTestsOnDisplay(filter, count, true);
}
