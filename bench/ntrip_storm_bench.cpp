// Reconnect storm: a caster on 127.0.0.1 that serves a few blocks and drops
// the line, refuses every fifth login and is unreachable for a while every
// minute; the client reconnects at once each time (its 5 s delay shortened
// to 20 ms), resolving "localhost" every time. Threads, open descriptors and
// resident memory are printed every minute; they must stay flat.
// NTRIP_STORM_SECONDS sets the length (default 1800).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <algorithm>
#include <thread>

#include "ntrip_bench_loop.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "tests/sondarix/ntrip/LoopbackSockets.h"

namespace {

using ntriptest::ListenLoopback;

using Clock = std::chrono::steady_clock;

class StormCaster {
 public:
  StormCaster() { Listen(0); thread_ = std::thread([this] { Serve(); }); }
  ~StormCaster() {
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  int port() const { return port_; }
  std::atomic<long> served{0};

 private:
  void Listen(int port) {
    listener_ = ListenLoopback(port, 16, port_);
  }
  void Serve() {
    auto nextOutage = Clock::now() + std::chrono::seconds(60);
    while (!stop_) {
      if (Clock::now() >= nextOutage) {  // unreachable for 3 s: connects are refused
        ::close(listener_);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Listen(port_);
        nextOutage += std::chrono::seconds(60);
      }
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      char request[2048];
      pollfd r{fd, POLLIN, 0};
      if (::poll(&r, 1, 1000) > 0) (void)::recv(fd, request, sizeof request, 0);
      const long k = served++;
      const std::string reply = k % 5 == 4 ? "HTTP/1.0 401 Unauthorized\r\n" : "ICY 200 OK\r\n" + std::string(600, '\xd3');
      ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ::close(fd);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

long Count(const char* folder) {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main() {
  const char* text = std::getenv("NTRIP_STORM_SECONDS");
  const int seconds = text ? std::max(10, std::atoi(text)) : 1800;
  StormCaster caster;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return 1;
  auto sink = std::make_shared<CorrectionSink>();
  sink->Attach(pipeFds[1]);
  std::atomic<bool> draining{true};
  std::thread drain([&] {
    char buffer[4096];
    while (draining) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) (void)::read(pipeFds[0], buffer, sizeof buffer);
    }
  });
  BenchLoop loop(20);
  TTavmorNTRIPClient client(loop);
  client.Host = "localhost";
  client.Port = caster.port();
  client.MountPoint = "MNT";
  client.Username = "user";
  client.Password = "pw";
  client.MaxReconnectAttempts = 1 << 30;
  client.SetSerialPortHandle(sink);
  client.SetPosition(41, 29, 5);
  long connects = 0;
  client.OnStatus = [&](int status, const std::string&) { connects += status == nsConnecting; };
  client.Connect();

  std::printf("%8s %10s %8s %8s %12s\n", "minute", "connects", "threads", "fds", "resident KiB");
  const auto start = Clock::now();
  auto nextReport = start;
  int minute = 0;
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    loop.Pump(client);
    if (Clock::now() >= nextReport) {
      std::printf("%8d %10ld %8ld %8ld %12ld\n", minute++, connects, Count("/proc/self/task"),
                  Count("/proc/self/fd"), ResidentKiB());
      std::fflush(stdout);
      nextReport += std::chrono::minutes(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  client.Disconnect();
  std::printf("%8s %10ld %8ld %8ld %12ld\n", "end", connects, Count("/proc/self/task"), Count("/proc/self/fd"),
              ResidentKiB());
  draining = false;
  drain.join();
  sink->Invalidate();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  return 0;
}
