// The correction sink shared by the window thread and the NTRIP worker:
// whole writes never interleave, and once invalidated nothing more is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sondarix/gnss/CorrectionSink.h"

namespace {

class Pipe {
 public:
  Pipe() {
    if (::pipe(fds_) == 0) {
      ::fcntl(fds_[1], F_SETFL, ::fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
      ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    }
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

std::size_t Drain(int fd, std::string& into) {
  char buffer[65536];
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return total;
    into.append(buffer, static_cast<std::size_t>(n));
    total += static_cast<std::size_t>(n);
  }
}

TEST(GnssCorrectionSink, NothingIsWrittenWithoutAPort) {
  CorrectionSink sink;
  EXPECT_FALSE(sink.Valid());
  EXPECT_EQ(sink.Write("abc"), 0u);
}

TEST(GnssCorrectionSink, ConcurrentWritersNeverInterleaveAndStopAtInvalidate) {
  Pipe pipe;
  CorrectionSink sink;
  sink.Attach(pipe.writer());
  constexpr int kWriters = 4;
  constexpr std::size_t kChunk = 9000;  // more than one atomic pipe write (4096)
  std::atomic<bool> stopReader{false};
  std::atomic<bool> invalidated{false};
  std::atomic<std::size_t> accepted{0};
  std::atomic<int> lateWrites{0};
  std::string received;
  std::thread reader([&] {
    while (!stopReader) {
      Drain(pipe.reader(), received);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      const std::string chunk(kChunk, static_cast<char>('A' + w));
      for (int i = 0; i < 100; ++i) {
        const bool startedAfterInvalidate = invalidated.load();
        const std::size_t n = sink.Write(chunk);
        accepted += n;
        if (startedAfterInvalidate && n > 0) ++lateWrites;
      }
    });
  }
  for (int i = 0; i < 100; ++i) std::this_thread::yield();
  sink.Invalidate();  // the port closes while the writers are busy
  invalidated = true;
  for (auto& t : writers) t.join();
  stopReader = true;
  reader.join();
  Drain(pipe.reader(), received);

  EXPECT_FALSE(sink.Valid());
  EXPECT_EQ(lateWrites.load(), 0);  // nothing written once Invalidate had returned
  ASSERT_EQ(received.size(), accepted.load());
  ASSERT_EQ(received.size() % kChunk, 0u);
  for (std::size_t at = 0; at < received.size(); at += kChunk) {
    const std::string block = received.substr(at, kChunk);
    EXPECT_EQ(block.find_first_not_of(block[0]), std::string::npos) << "chunk at " << at << " interleaved";
  }
}

TEST(GnssCorrectionSink, AFullQueueEndsTheWriteAfterItsTimeOut) {
  Pipe pipe;
  CorrectionSink sink;
  sink.Attach(pipe.writer());
  const std::string big(1 << 20, 'x');  // far more than a pipe holds, nobody reads
  const std::size_t written = sink.Write(big);
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, big.size());
}

}  // namespace
