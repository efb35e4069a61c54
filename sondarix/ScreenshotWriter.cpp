#include "sondarix/ScreenshotWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include "platform/TextFiles.h"

ScreenshotWriter::ScreenshotWriter() : resultsWake_([this] { DeliverWritten(); }), worker_([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void ScreenshotWriter::Write(QImage picture, std::string path) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(picture), std::move(path)});
  }
  wake_.notify_one();
}

void ScreenshotWriter::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::string ScreenshotWriter::EncodePng(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // The PNG writer maps quality 0 to its highest compression, level 9.
  writer.setQuality(0);
  if (!writer.write(picture)) return {};
  return bytes.toStdString();
}

void ScreenshotWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping with nothing left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    // 24 bits a pixel, as the screenshots have always been stored.
    const std::string bytes = EncodePng(job.picture.convertToFormat(QImage::Format_RGB888));
    Result result{job.path, !bytes.empty() && WriteFileAtomic(job.path, bytes)};
    lock.lock();
    // The result goes over under the writer's own lock; the wake-up carries nothing.
    written_.push_back(std::move(result));
    resultsWake_.Post();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void ScreenshotWriter::DeliverWritten() {
  std::deque<Result> written;
  {
    const std::lock_guard lock(mutex_);
    written.swap(written_);
  }
  for (const Result& result : written)
    if (OnWritten) OnWritten(result);
}
