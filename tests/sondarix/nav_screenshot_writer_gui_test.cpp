// The screenshot writer's hand-over: pictures are encoded and written on its
// worker, and each result is told on the window thread. Runs in the thread
// sanitizer set too, where a result that crossed the threads unguarded is
// reported.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <string>
#include <vector>

#include "sondarix/ScreenshotWriter.h"

TEST(ScreenshotWriter, EachResultIsToldOnTheWindowThreadInOrder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage picture(640, 480, QImage::Format_ARGB32);
  picture.fill(Qt::darkCyan);
  struct Case {
    std::string path;
    bool written;
  };
  const std::string base = folder.path().toStdString();
  const std::vector<Case> cases = {
      {base + "/first.png", true},
      {base + "/no such folder/second.png", false},
      {base + "/third.png", true},
      {base + "/fourth.png", true},
  };
  std::vector<ScreenshotWriter::Result> told;
  bool offTheWindowThread = false;
  {
    ScreenshotWriter writer;
    writer.OnWritten = [&](const ScreenshotWriter::Result& result) {
      offTheWindowThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
      told.push_back(result);
    };
    // Twice over. The window thread stays busy taking events, as it is in a
    // survey, rather than asleep until the worker's wake-up arrives: a
    // result that is not handed over under a lock the sanitizer sees then
    // reaches it unordered.
    for (int round = 0; round < 2; ++round) {
      told.clear();
      for (const Case& c : cases) writer.Write(picture, c.path);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (told.size() < cases.size() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
      ASSERT_EQ(told.size(), cases.size());
    }
    writer.WaitIdle();
  }
  EXPECT_FALSE(offTheWindowThread);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(told[i].path, cases[i].path);
    EXPECT_EQ(told[i].written, cases[i].written);
    QFile file(QString::fromStdString(cases[i].path));
    EXPECT_EQ(file.open(QIODevice::ReadOnly) && file.read(8) == "\x89PNG\r\n\x1a\n", cases[i].written);
  }
}
