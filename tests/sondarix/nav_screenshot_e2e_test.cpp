// Screenshots on a real display: the test runs itself again under xvfb-run
// (a 1280x800 screen) and checks the PNG with ImageMagick's identify. The
// inner run also checks that a failing folder or file is told once per kind
// until a tick succeeds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "SondarixTestEnv.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/ScreenshotWriter.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TFMsg.h"

using sondarix_test::Sandbox;

namespace {

const char* const kInnerVariable = "VX_SCREENSHOT_INNER_DIR";

bool MissingToolIsFailure() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

int MessageLinesWith(const QString& text) {
  return static_cast<int>(FMsg->Msg->toPlainText().split('\n').filter(text).size());
}

void Tick() {
  FNav->tScreenshotTimer();
  FNav->Screenshots->WaitIdle();
  QCoreApplication::processEvents();
}

}  // namespace

TEST(ScreenshotInner, TickWritesEveryMonitorAndFailuresAreToldOnce) {
  const char* outDir = std::getenv(kInnerVariable);
  if (!outDir) GTEST_SKIP() << "runs inside xvfb-run, started by Screenshot.UnderXvfb";
  Sandbox box(2024, 5, 6, 10, 15, 30);
  ProgramWindows windows;
  FNav->show();
  FNav->tScreenshot->stop();
  const std::string folder = Paths::Join({SessionRootDir, "PNG"});
  ASSERT_FALSE(Paths::DirectoryExists(folder));  // made at the first tick, not before

  Tick();
  const std::string file = Paths::Join({folder, "VXB 2024-05-06 101530 Primary.png"});
  ASSERT_TRUE(Paths::FileExists(file));
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList({"*.tmp*"}, QDir::Files).isEmpty());
  ASSERT_TRUE(QFile::copy(QString::fromStdString(file), QString(outDir) + "/shot.png"));

  // A folder that cannot be made: one line over three ticks.
  QDir(QString::fromStdString(folder)).removeRecursively();
  ASSERT_TRUE(WriteFileAtomic(folder, "not a folder"));
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(MessageLinesWith("Screenshot folder could not be created"), 1);

  // A file that cannot be written (a folder stands in its way): one line, and
  // again only after a tick has succeeded in between.
  QFile::remove(QString::fromStdString(folder));
  const std::string blocked = Paths::Join({folder, "VXB 2024-05-06 101531 Primary.png"});
  ASSERT_TRUE(Paths::ForceDirectories(blocked));
  box.SetAt(2024, 5, 6, 10, 15, 31);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(MessageLinesWith("Screenshot could not be written"), 1);
  box.SetAt(2024, 5, 6, 10, 15, 32);
  Tick();
  box.SetAt(2024, 5, 6, 10, 15, 31);
  Tick();
  EXPECT_EQ(MessageLinesWith("Screenshot could not be written"), 2);
}

TEST(Screenshot, UnderXvfbAFullScreenPng) {
  if (std::getenv(kInnerVariable)) GTEST_SKIP() << "the outer run";
  const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
  const QString identify = QStandardPaths::findExecutable("identify");
  const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
  if (xvfb.isEmpty() || identify.isEmpty() || dbusDaemon.isEmpty()) {
    if (MissingToolIsFailure()) FAIL() << "xvfb-run, identify (ImageMagick) and dbus-daemon are needed";
    GTEST_SKIP() << "xvfb-run, identify or dbus-daemon missing";
  }
  QTemporaryDir out;
  // The inner run's home is a folder of its own under the build tree: a
  // desktop session started on the X display must not write its bus address
  // into the user's home. Its session bus and runtime folder are under /tmp,
  // as a socket's path may be no longer than 107 bytes; the home's name is
  // longer than that, as a build tree in a deep checkout is.
  QTemporaryDir home(QCoreApplication::applicationDirPath() + "/nav_screenshot_home_" +
                     QString(100, 'h') + "_XXXXXX");
  ASSERT_TRUE(home.isValid());
  QTemporaryDir runtime("/tmp/vxbus-XXXXXX");
  ASSERT_TRUE(runtime.isValid());
  QProcess bus;
  bus.start(dbusDaemon, {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + runtime.path() + "/bus"});
  ASSERT_TRUE(bus.waitForStarted(10000));
  ASSERT_TRUE(bus.waitForReadyRead(10000)) << "the session bus did not start";
  const QString busAddress = QString::fromUtf8(bus.readLine()).trimmed();
  QProcess inner;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.insert(kInnerVariable, out.path());
  environment.insert("HOME", home.path());
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
  inner.setProcessEnvironment(environment);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(xvfb, {"-a", "-s", "-screen 0 1280x800x24", QCoreApplication::applicationFilePath(),
                     "--gtest_filter=ScreenshotInner.*"});
  ASSERT_TRUE(inner.waitForFinished(60000));
  bus.terminate();
  bus.waitForFinished(10000);
  const QString log = QString::fromUtf8(inner.readAll());
  ASSERT_EQ(inner.exitCode(), 0) << log.toStdString();
  ASSERT_TRUE(log.contains("[  PASSED  ] 1 test")) << log.toStdString();

  QProcess check;
  check.start(identify, {"-format", "%m %wx%h %z", out.path() + "/shot.png"});
  ASSERT_TRUE(check.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed(), "PNG 1280x800 8");
}
