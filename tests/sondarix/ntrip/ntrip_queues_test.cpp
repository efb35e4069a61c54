// The two bounded queues of the NTRIP path: the worker's calls to the window
// thread, and the bytes waiting for a slow separate output port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "sondarix/ntrip/CallQueue.h"
#include "sondarix/ntrip/OutputPortQueue.h"
#include "tests/support/WaitLimit.h"

namespace {

TEST(NtripCallQueue, RunsInOrderAndReleasesTheWorker) {
  std::atomic<int> wakes{0};
  CallQueue queue([&] { ++wakes; }, 10);
  std::string order;
  std::atomic<bool> invoked{false};
  std::thread worker([&] {
    queue.Post([&] { order += 'a'; }, 4);
    invoked = queue.Invoke([&] { order += 'b'; });
    queue.Post([&] { order += 'c'; }, 4);
  });
  while (order.size() < 3) {
    queue.RunPending();
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(order, "abc");
  EXPECT_TRUE(invoked);
  EXPECT_EQ(wakes, 3);
}

TEST(NtripCallQueue, PostedCallsAreDroppedOldestFirstPastTheBound) {
  CallQueue queue(nullptr, 10);
  std::string ran;
  EXPECT_TRUE(queue.Post([&] { ran += '1'; }, 4));
  EXPECT_TRUE(queue.Post([&] { ran += '2'; }, 4));
  EXPECT_FALSE(queue.Post([&] { ran += '3'; }, 4)) << "12 bytes waiting: the oldest goes";
  queue.RunPending();
  EXPECT_EQ(ran, "23");
}

TEST(NtripCallQueue, CloseReleasesAWaitingWorkerAndRefusesLaterCalls) {
  CallQueue queue(nullptr, 10);
  std::atomic<int> result{-1};
  std::thread worker([&] { result = queue.Invoke([] {}) ? 1 : 0; });
  queue.WaitForCalls(kWaitLimitMs);
  queue.Close();
  worker.join();
  EXPECT_EQ(result, 0);
  bool ran = false;
  EXPECT_FALSE(queue.Invoke([&] { ran = true; }));
  queue.RunPending();
  EXPECT_FALSE(ran);
}

TEST(NtripCallQueue, ACallThatThrowsStillReleasesTheWorker) {
  CallQueue queue(nullptr, 10);
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    queue.Invoke([] { throw std::runtime_error("handler failed"); });
    returned = true;
  });
  queue.WaitForCalls(kWaitLimitMs);
  EXPECT_THROW(queue.RunPending(), std::runtime_error);
  worker.join();
  EXPECT_TRUE(returned);
}

// A pipe of one page with nobody reading stands in for a port that has stopped taking bytes.
struct SlowPort {
  int fds[2];
  SlowPort() {
    EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  }
  ~SlowPort() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  std::string Drain() const {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
};

TEST(NtripOutputPortQueue, ABlockedPortKeepsTheNewestBytesAndReportsEachOverflowOnce) {
  SlowPort port;
  OutputPortQueue queue(3000);
  queue.Attach(port.fds[1]);
  std::string fed;
  int overflows = 0;
  for (int i = 0; i < 12; ++i) {
    const std::string chunk(1000, static_cast<char>('a' + i));
    fed += chunk;
    overflows += queue.Write(chunk);
  }
  EXPECT_EQ(overflows, 1) << "one report for the whole burst";
  EXPECT_LE(queue.Pending(), 3000u);
  // The port takes bytes again: what waits goes out, the newest chunks last.
  std::string arrived = port.Drain();
  queue.Flush();
  arrived += port.Drain();
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(arrived.substr(arrived.size() - 3000), fed.substr(fed.size() - 3000));
  EXPECT_EQ(arrived.substr(0, 4000), fed.substr(0, 4000)) << "what the port took first stays in order";
  EXPECT_EQ(arrived.size() % 1000, 0u) << "only whole chunks are dropped";

  for (int i = 0; i < 12; ++i) overflows += queue.Write(std::string(1000, 'z'));
  EXPECT_EQ(overflows, 2) << "a new burst is reported again";
  queue.Detach();
  EXPECT_FALSE(queue.Write("x"));
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST(NtripOutputPortQueue, AChunkThePortHasBegunIsNeverCut) {
  SlowPort port;
  OutputPortQueue queue(3000);
  queue.Attach(port.fds[1]);
  const std::string frame(6000, 'f');  // the port takes only its first 4096 bytes now
  EXPECT_FALSE(queue.Write(frame));
  EXPECT_FALSE(queue.Write(std::string(1000, 'x')));
  EXPECT_TRUE(queue.Write(std::string(1000, 'y')));
  EXPECT_FALSE(queue.Write(std::string(1000, 'z')));
  std::string arrived;
  for (int i = 0; i < 4 && queue.Pending() > 0; ++i) {
    arrived += port.Drain();
    queue.Flush();
  }
  arrived += port.Drain();
  EXPECT_EQ(arrived, frame + std::string(1000, 'z'));
}

}  // namespace
