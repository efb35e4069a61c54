// Latency of RTK corrections from the caster to the receiver's port, for our
// NTRIP client and for RTKLIB's str2str as the client, in the same run: a
// caster on 127.0.0.1 sends 1000-byte blocks ten times a second (1 Hz
// observations of 10 stations, about 10 KB/s, one mount point) to both at the
// same moment; each client writes into its own pseudo-terminal, and the time
// from the caster's write of a block to the read of its last byte at the
// terminal is measured (one clock, CLOCK_MONOTONIC). Modes: "idle", and
// "stalled" (the window thread sleeps 500 ms every 2 s). Then the
// reconnection, with str2str as the caster: it is down 20 to 30 s and comes
// back; the time from its return to the first bytes at each terminal. Last,
// how long stopping takes while connected to a silent caster: our Disconnect
// against str2str's exit on SIGTERM. Figures are medians of NTRIP_BENCH_RUNS
// runs (default 3) of NTRIP_BENCH_SECONDS each (default 20). Needs str2str.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ntrip_bench_loop.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "tests/sondarix/ntrip/ChildProcess.h"
#include "tests/sondarix/ntrip/LoopbackSockets.h"

namespace {

using ntriptest::ChildProcess;
using ntriptest::ConnectLoopback;
using ntriptest::ListenLoopback;

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBlock = 1000;
constexpr auto kBlockPeriod = std::chrono::milliseconds(100);

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text ? std::max(1, std::atoi(text)) : fallback;
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A raw pseudo-terminal pair; the slave is the receiver's port, the master
// is read by a thread that stamps the arrival of every whole block.
class Terminal {
 public:
  Terminal() {
    char name[256] = {};
    ::openpty(&master_, &slave_, name, nullptr, nullptr);
    path_ = name;
    for (int fd : {master_, slave_}) {
      termios raw{};
      ::tcgetattr(fd, &raw);
      ::cfmakeraw(&raw);
      ::tcsetattr(fd, TCSANOW, &raw);
    }
    ::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK);
    reader_ = std::thread([this] { Read(); });
  }
  ~Terminal() {
    stop_ = true;
    reader_.join();
    ::close(master_);
    ::close(slave_);
  }
  const std::string& path() const { return path_; }
  int slave() const { return slave_; }
  std::vector<Clock::time_point> Arrivals() {
    std::lock_guard<std::mutex> lock(mutex_);
    return arrivals_;
  }
  std::size_t Total() {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
  }

 private:
  void Read() {
    char buffer[8192];
    while (!stop_) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(master_, &set);
      timeval wait{0, 20000};
      if (::select(master_ + 1, &set, nullptr, nullptr, &wait) <= 0) continue;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      const auto now = Clock::now();
      std::lock_guard<std::mutex> lock(mutex_);
      total_ += static_cast<std::size_t>(n);
      while (arrivals_.size() < total_ / kBlock) arrivals_.push_back(now);
    }
  }
  int master_ = -1, slave_ = -1;
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::size_t total_ = 0;
  std::vector<Clock::time_point> arrivals_;
};

struct Caster {
  int feedPort = FreePort();
  int casterPort = FreePort();
  std::unique_ptr<ChildProcess> process;
  void Start() {
    process = std::make_unique<ChildProcess>(std::vector<std::string>{
        "str2str", "-in", "tcpsvr://:" + std::to_string(feedPort), "-out",
        "ntripc://user:pw@:" + std::to_string(casterPort) +
            "/MNT:MNT;RTCM 3.2;1004(1);2;GPS;BENCH;TUR;41;29;0;0;bench;none;B;N;0;"});
    for (int i = 0; i < 100; ++i) {
      const int probe = ConnectLoopback(casterPort);
      if (probe >= 0) {
        ::close(probe);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
};

// A caster of our own for the latency runs: it answers every client with
// "ICY 200 OK" and writes each block to all of them at the same moment, so
// the figures are the clients' own and not a relay's.
class FanOutCaster {
 public:
  FanOutCaster() {
    listener_ = ListenLoopback(0, 4, port_);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~FanOutCaster() {
    stop_ = true;
    acceptor_.join();
    for (int fd : clients_) ::close(fd);
    ::close(listener_);
  }
  int port() const { return port_; }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return clients_.size();
  }
  void Broadcast(const std::string& block) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : clients_) ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
  }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, 2000) <= 0) break;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      ::send(fd, "ICY 200 OK\r\n", 12, MSG_NOSIGNAL);
      std::lock_guard<std::mutex> lock(mutex_);
      clients_.push_back(fd);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<int> clients_;
};

// Our client writing into one terminal, str2str as the client writing into the other.
struct Clients {
  Terminal ours;
  Terminal peer;
  BenchLoop loop;
  TTavmorNTRIPClient client{loop};
  std::shared_ptr<CorrectionSink> sink = std::make_shared<CorrectionSink>();
  std::unique_ptr<ChildProcess> peerClient;
  explicit Clients(int casterPort) {
    peerClient = std::make_unique<ChildProcess>(std::vector<std::string>{
        "str2str", "-in", "ntrip://user:pw@127.0.0.1:" + std::to_string(casterPort) + "/MNT",
        "-out", "serial://" + peer.path().substr(5) + ":115200"});
    sink->Attach(ours.slave());
    client.Host = "127.0.0.1";
    client.Port = casterPort;
    client.Username = "user";
    client.Password = "pw";
    client.MountPoint = "MNT";
    client.SetSerialPortHandle(sink);
    client.SetPosition(41, 29, 10);
    client.Connect();
  }
  ~Clients() {
    client.Disconnect();
    sink->Invalidate();
  }
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

struct Latencies {
  double oursP50, oursP99, peerP50, peerP99;
  std::size_t blocks, oursLost, peerLost;
};

Latencies MeasureLatency(bool stalled, int seconds) {
  FanOutCaster caster;
  Clients clients(caster.port());
  Terminal& ours = clients.ours;
  Terminal& peer = clients.peer;
  BenchLoop& loop = clients.loop;
  TTavmorNTRIPClient& client = clients.client;
  const auto ready = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < ready && !(caster.Count() == 2 && client.Connected())) {
    loop.Pump(client);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  std::vector<Clock::time_point> sent;
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    std::string block(kBlock, '\0');
    auto next = Clock::now();
    while (feeding) {
      for (std::size_t i = 0; i < kBlock; ++i) block[i] = static_cast<char>((i * 7 + sent.size()) & 0xff);
      sent.push_back(Clock::now());
      caster.Broadcast(block);
      next += kBlockPeriod;
      std::this_thread::sleep_until(next);
    }
  });
  const auto start = Clock::now();
  auto nextStall = start + std::chrono::seconds(2);
  while (Clock::now() - start < std::chrono::seconds(seconds)) {
    loop.Pump(client);
    if (stalled && Clock::now() >= nextStall) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a busy window thread
      nextStall += std::chrono::seconds(2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  feeding = false;
  feeder.join();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  auto latencies = [&](Terminal& t, std::size_t& lost) {
    const auto arrivals = t.Arrivals();
    lost = sent.size() - std::min(sent.size(), arrivals.size());
    std::vector<double> ms;
    for (std::size_t k = 0; k < std::min(sent.size(), arrivals.size()); ++k)
      ms.push_back(std::chrono::duration<double, std::milli>(arrivals[k] - sent[k]).count());
    return ms;
  };
  Latencies result{};
  result.blocks = sent.size();
  const auto o = latencies(ours, result.oursLost);
  const auto p = latencies(peer, result.peerLost);
  result.oursP50 = Percentile(o, 0.5);
  result.oursP99 = Percentile(o, 0.99);
  result.peerP50 = Percentile(p, 0.5);
  result.peerP99 = Percentile(p, 0.99);
  return result;
}

// Seconds from the caster's return after `downMs` to the first new bytes at each terminal.
std::pair<double, double> MeasureReconnect(int downMs) {
  Caster caster;
  caster.Start();
  Clients clients(caster.casterPort);
  Terminal& ours = clients.ours;
  Terminal& peer = clients.peer;
  BenchLoop& loop = clients.loop;
  TTavmorNTRIPClient& client = clients.client;
  auto pumpFor = [&](std::chrono::milliseconds span, const std::function<bool()>& done) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end && !(done && done())) {
      loop.Pump(client);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pumpFor(std::chrono::milliseconds(2000), nullptr);
  caster.process.reset();  // down
  pumpFor(std::chrono::milliseconds(downMs), nullptr);
  const std::size_t oursBefore = ours.Total(), peerBefore = peer.Total();
  caster.Start();
  const auto back = Clock::now();
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    int fd = -1;
    while (feeding && fd < 0) fd = ConnectLoopback(caster.feedPort);
    const std::string block(kBlock, 'r');
    while (feeding) {
      ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(kBlockPeriod);
    }
    ::close(fd);
  });
  double oursAt = -1, peerAt = -1;
  pumpFor(std::chrono::milliseconds(30000), [&] {
    const double now = std::chrono::duration<double>(Clock::now() - back).count();
    if (oursAt < 0 && ours.Total() > oursBefore) oursAt = now;
    if (peerAt < 0 && peer.Total() > peerBefore) peerAt = now;
    return oursAt >= 0 && peerAt >= 0;
  });
  feeding = false;
  feeder.join();
  return {oursAt, peerAt};
}

// Milliseconds to stop, connected to a caster that sends nothing: our
// Disconnect, and str2str as the client from SIGTERM to its exit.
std::pair<double, double> MeasureDisconnect() {
  FanOutCaster caster;
  Clients clients(caster.port());
  const auto ready = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < ready && !(caster.Count() == 2 && clients.client.Connected())) {
    clients.loop.Pump(clients.client);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto start = Clock::now();
  clients.client.Disconnect();
  const double ours = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  start = Clock::now();
  clients.peerClient.reset();
  const double peer = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return {ours, peer};
}

}  // namespace

int main() {
  if (std::system("command -v str2str >/dev/null") != 0) {
    std::fprintf(stderr, "str2str (package rtklib) is needed\n");
    return 2;
  }
  const int runs = EnvInt("NTRIP_BENCH_RUNS", 3);
  const int seconds = EnvInt("NTRIP_BENCH_SECONDS", 20);
  std::printf("caster -> receiver pty latency, %d runs of %d s, 10 KB/s, medians of the runs (ms)\n", runs, seconds);
  std::printf("%-8s %10s %10s %12s %12s %9s %9s\n", "mode", "ours p50", "ours p99", "str2str p50",
              "str2str p99", "p99 ratio", "lost");
  for (const bool stalled : {false, true}) {
    std::vector<double> o50, o99, p50, p99;
    std::size_t lost = 0;
    for (int run = 0; run < runs; ++run) {
      const Latencies l = MeasureLatency(stalled, seconds);
      o50.push_back(l.oursP50);
      o99.push_back(l.oursP99);
      p50.push_back(l.peerP50);
      p99.push_back(l.peerP99);
      lost += l.oursLost;
    }
    std::printf("%-8s %10.2f %10.2f %12.2f %12.2f %9.2f %9zu\n", stalled ? "stalled" : "idle", Median(o50),
                Median(o99), Median(p50), Median(p99), Median(o99) / Median(p99), lost);
    std::fflush(stdout);
  }
  // Down times spread over 20..30 s, so neither client's retry period lines up with them.
  std::vector<double> ours, peer;
  for (int run = 0; run < runs; ++run) {
    const int downMs = 20000 + 10000 * run / runs + 1700;
    const auto [o, p] = MeasureReconnect(downMs);
    std::printf("caster down %.1f s: first bytes after its return: ours %.2f s, str2str %.2f s\n",
                downMs / 1000.0, o, p);
    ours.push_back(o);
    peer.push_back(p);
  }
  std::printf("reconnection, median of %d: ours %.2f s, str2str %.2f s, ratio %.2f; worst: ours %.2f s, str2str %.2f s\n",
              runs, Median(ours), Median(peer), Median(ours) / Median(peer),
              *std::max_element(ours.begin(), ours.end()), *std::max_element(peer.begin(), peer.end()));
  std::vector<double> oursStop, peerStop;
  for (int run = 0; run < runs; ++run) {
    const auto [o, p] = MeasureDisconnect();
    oursStop.push_back(o);
    peerStop.push_back(p);
  }
  std::printf("stop while receiving, median of %d: ours (Disconnect) %.2f ms, str2str (SIGTERM to exit) %.2f ms, ratio %.2f\n",
              runs, Median(oursStop), Median(peerStop), Median(oursStop) / Median(peerStop));
  return 0;
}
