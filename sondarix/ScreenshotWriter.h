#pragma once
// Encodes screenshots as 24-bit PNG (level 9) and writes them on a worker thread, so
// a tick stalls the window thread only for the capture. Each file is written
// through a temporary file and a rename: a crash never leaves half a picture.
#include <QImage>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ThreadWake.h"

class ScreenshotWriter {
 public:
  struct Result {
    std::string path;
    bool written = false;
  };
  // OnWritten runs on the thread that constructs the writer (the window
  // thread), never after the writer is gone.
  ScreenshotWriter();
  // Writes what is queued, then stops the worker.
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  std::function<void(const Result&)> OnWritten;

  void Write(QImage picture, std::string path);
  // Blocks until every queued picture is written (its OnWritten is then queued
  // on the window thread).
  void WaitIdle();

  // The PNG bytes at compression level 9; empty when the picture cannot be encoded.
  static std::string EncodePng(const QImage& picture);

 private:
  struct Job {
    QImage picture;
    std::string path;
  };
  void Run();
  // On the window thread: tells OnWritten of every result the worker has made.
  void DeliverWritten();

  ThreadWake resultsWake_;  // declared before the worker, which posts to it
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::deque<Result> written_;  // made by the worker, not yet told on the window thread
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};
