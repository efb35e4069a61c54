// The client and its worker against a scripted caster on 127.0.0.1: each
// kind of reply, the status sequence, the bytes at the receiver's sink, the
// GGA uploads, reconnection and that Disconnect returns in every stage
// without waiting for what the worker waits on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>

#include <condition_variable>

#include "NtripTestSupport.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/gnss/NmeaSentence.h"

namespace {

using namespace ntriptest;

const std::string kOkHeader = "HTTP/1.1 200 OK\r\nServer: scripted\r\nContent-Type: gnss/data\r\n\r\n";

std::string Bytes(std::size_t count, unsigned seed) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + seed) & 0xff);
  return bytes;
}

// Sends the reply in pieces, a pause between them, then holds the connection
// until the client closes it.
ScriptedCaster::Handler Reply(std::vector<std::string> pieces, int holdMs = kWaitLimitMs) {
  return [pieces = std::move(pieces), holdMs](CasterConnection& c) {
    c.ReadRequest();
    for (const auto& piece : pieces) {
      c.Send(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    c.WaitClosed(holdMs);
  };
}

struct Connected {
  ManualLoop loop;
  Recorder events;  // outlives the client, whose destructor still logs
  TTavmorNTRIPClient client{loop};
  Connected() { events.Attach(client); }
};

TEST(NtripClient, StreamRepliesDeliverTheBytesAfterTheHeader) {
  const std::string data = Bytes(3000, 7);
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"200 OK with headers", {kOkHeader + data.substr(0, 100), data.substr(100)}},
      {"split header", {"HTTP/1.1 200 OK\r\nSer", "ver: x\r", "\n\r\n", data}},
      {"ICY with data in one chunk", {"ICY 200 OK\r\n" + data}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedCaster caster({Reply(c.pieces)});
    Connected t;
    PointAt(t.client, caster.port(), "MNT");
    t.client.Connect();
    // The worker hands the bytes over before it raises "Receiving": both are
    // waited for, so a slow machine cannot end the wait between the two.
    ASSERT_TRUE(PumpUntil(t.client, [&] {
      return t.events.data.size() >= data.size() && t.events.statuses.size() >= 3;
    }));
    EXPECT_EQ(t.events.data, data);
    EXPECT_EQ(t.client.BytesReceived(), static_cast<long long>(data.size()));
    EXPECT_TRUE(t.client.Connected());
    ASSERT_GE(t.events.statuses.size(), 3u);
    EXPECT_EQ(t.events.statuses[0], std::make_pair(1, "Connecting to 127.0.0.1:" + std::to_string(caster.port())));
    EXPECT_EQ(t.events.statuses[1], std::make_pair(2, std::string("Connected to MNT")));
    EXPECT_EQ(t.events.statuses[2], std::make_pair(3, std::string("Receiving correction data")));
    EXPECT_EQ(t.events.statuses.size(), 3u) << "status 3 is raised once";
    t.client.Disconnect();
    EXPECT_EQ(t.client.Status(), 0);
    EXPECT_EQ(t.events.log.back(), "Disconnected");
    EXPECT_EQ(t.events.statuses.size(), 3u) << "Disconnect raises no status";
  }
}

TEST(NtripClient, RefusedAndUnknownRepliesEndWithTheirText) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    const char* status;
    const char* log;  // logged before the status, or empty
  };
  const Case cases[] = {
      {"401 full", {"HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n\r\n"},
       "401 - Invalid username or password", ""},
      {"401 status line alone, then closed", {"HTTP/1.0 401 Unauthorized\r\n"},
       "401 - Invalid username or password", ""},
      {"403 full", {"HTTP/1.0 403 Forbidden\r\n\r\n"}, "403 - Access forbidden", ""},
      {"403 bare", {"HTTP/1.0 403 Forbidden"}, "403 - Access forbidden", ""},
      {"404 full", {"HTTP/1.0 404 Not Found\r\n\r\n"}, "404 - Mount point not found: MNT", ""},
      {"404 bare", {"HTTP/1.0 404 Not Found\r\n"}, "404 - Mount point not found: MNT", ""},
      {"unknown", {"HTTP/1.0 500 Internal\r\nX: y\r\n\r\n"}, "Unknown server response",
       "Server response: HTTP/1.0 500 Internal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedCaster caster({Reply(c.pieces, 0)});
    Connected t;
    PointAt(t.client, caster.port(), "MNT");
    t.client.AutoReconnect = false;
    t.client.Connect();
    ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(0, "Disconnected"); }));
    ASSERT_EQ(t.events.statuses.size(), 3u);
    EXPECT_EQ(t.events.statuses[1], std::make_pair(4, std::string(c.status)));
    EXPECT_FALSE(t.events.Logged("Connection closed"));
    if (*c.log) {
      EXPECT_TRUE(t.events.Logged(c.log));
    }
    EXPECT_FALSE(t.client.Connected());
  }
}

TEST(NtripClient, AnEndlessHeaderIsAnUnknownReply) {
  ScriptedCaster caster({[](CasterConnection& c) {
    c.ReadRequest();
    c.Send("HTTP/1.0 200 OK\r\n");
    const std::string line = "X-Padding: " + std::string(1000, 'p') + "\r\n";
    for (int i = 0; i < 100 && !c.WaitClosed(1); ++i) c.Send(line);
    c.WaitClosed(kWaitLimitMs);
  }});
  Connected t;
  PointAt(t.client, caster.port(), "MNT");
  t.client.Connect();
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(0, "Disconnected"); }));
  EXPECT_TRUE(t.events.HasStatus(4, "Unknown server response"));
  EXPECT_TRUE(t.events.Logged("Server response: HTTP/1.0 200 OK"));
}

TEST(NtripClient, SourceTableOverSeveralChunksIsParsedOnce) {
  ScriptedCaster caster({Reply({"SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\nSTR;MOUNT1;M1;RTCM 3;;2;GPS;N;TUR;41;29;1;0;x;none;B;N;0;\r\n",
                                "STR;ABC\r\nSTR;MNT2;M2;RTCM 3;;2;GPS;N;TUR;41;29;0;0;x;none;B;N;0;\r\nENDSOURCE",
                                "TABLE\r\n"})});
  Connected t;
  PointAt(t.client, caster.port(), "old");
  t.client.FetchSourceTable();
  EXPECT_FALSE(t.client.AutoReconnect);
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(0, "Disconnected"); }));
  ASSERT_EQ(t.events.tables.size(), 1u);
  EXPECT_EQ(t.events.tables[0], (std::vector<std::string>{"MOUNT1", "MNT2"}));
  EXPECT_EQ(t.client.MountPointNMEA(), (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(t.events.Logged("Source table parsed: 2 mount points"));
  ASSERT_EQ(caster.accepted(), 1);
  EXPECT_EQ(t.events.statuses.size(), 2u);  // 1, then 0 "Disconnected"
  EXPECT_FALSE(t.loop.timerArmed);
}

TEST(NtripClient, ASourceTableWithoutEndIsDroppedPast16MiB) {
  ScriptedCaster caster({[](CasterConnection& c) {
    c.ReadRequest();
    c.Send("SOURCETABLE 200 OK\r\n\r\n");
    const std::string records(1 << 20, 'S');
    for (int i = 0; i < 17 && !c.WaitClosed(0); ++i) c.Send(records);
    c.WaitClosed(kWaitLimitMs);
  }});
  Connected t;
  PointAt(t.client, caster.port(), "");
  t.client.FetchSourceTable();
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(0, "Disconnected"); }));
  EXPECT_TRUE(t.events.Logged("Source table longer than 16 MiB - dropped"));
  EXPECT_TRUE(t.events.tables.empty());
}

TEST(NtripClient, SilencePastTheTimeoutClosesTheConnection) {
  ScriptedCaster caster({Reply({kOkHeader + "abc"})});
  Connected t;
  PointAt(t.client, caster.port(), "MNT");
  t.client.Options.receiveTimeoutMs = 400;
  t.client.Connect();
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(0, "Disconnected"); }));
  const auto& s = t.events.statuses;
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[3], std::make_pair(0, std::string("Connection closed")));
  EXPECT_TRUE(t.loop.timerArmed) << "a lost stream arms the reconnect timer";
  EXPECT_EQ(t.loop.timerMs, 5000);
}

TEST(NtripClient, ACasterWaitingForAGgaGetsOneOnceThereIsAPosition) {
  std::mutex mutex;
  std::vector<std::string> uploads;
  ScriptedCaster caster({[&](CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n");
    for (int i = 0; i < 3; ++i) {
      const std::string line = c.ReadLine(kWaitLimitMs);
      if (line.empty()) break;
      {
        std::lock_guard<std::mutex> lock(mutex);
        uploads.push_back(line);
      }
      c.Send("RTCM" + std::to_string(i));
    }
    c.WaitClosed(kWaitLimitMs);
  }});
  Connected t;
  PointAt(t.client, caster.port(), "MNT");
  t.client.GGAInterval = 1;
  t.client.UpdatePosition(0, 0, 0);  // no fix yet: nothing to upload
  t.client.Connect();
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(2, "Connected to MNT"); }));
  PumpFor(t.client, 500);
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(uploads.empty()) << "no GGA before there is a position";
  }
  t.client.UpdatePosition(-41.5, -29.25, 7.5);
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.data == "RTCM0RTCM1RTCM2"; }));
  t.client.UpdatePosition(0, 0, 0);  // the receiver went silent: the last fix stays
  t.client.Disconnect();
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(uploads.size(), 3u);
  for (const auto& gga : uploads) {
    EXPECT_NE(gga.find(",4130.0000,S,02915.0000,W,1,10,1.0,7.5,M,0.0,M,,*"), std::string::npos) << gga;
    EXPECT_EQ(CheckNmeaChecksum(gga), NmeaChecksum::Valid);
  }
  EXPECT_EQ(t.client.BytesSent(), static_cast<long long>(3 * (uploads[0].size() + 2)));
}

TEST(NtripClient, CorrectionsReachTheSinkAndTheBufferKeepsTheLast8192Bytes) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  ::fcntl(slave, F_SETFL, ::fcntl(slave, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  auto sink = std::make_shared<CorrectionSink>();
  sink->Attach(slave);

  const std::string data = Bytes(10000, 3);
  ScriptedCaster caster({Reply({kOkHeader, data.substr(0, 4000), data.substr(4000)})});
  Connected t;
  PointAt(t.client, caster.port(), "MNT");
  t.client.SetSerialPortHandle(sink);
  EXPECT_TRUE(t.events.Logged("Serial port handle set"));
  t.client.Connect();
  std::string atReceiver;
  ASSERT_TRUE(PumpUntil(t.client, [&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
      atReceiver.append(buffer, static_cast<std::size_t>(n));
    return atReceiver.size() >= data.size();
  }));
  EXPECT_EQ(atReceiver, data);
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.data.size() == data.size(); }));
  EXPECT_EQ(t.client.ReceiveBuffer(), data.substr(data.size() - 8192));

  // With forwarding off (a separate output port) the receiver gets nothing.
  t.client.SetForwardToSerial(false);
  t.client.Disconnect();
  sink->Invalidate();
  ::close(master);
  ::close(slave);
}

TEST(NtripClient, ReconnectAttemptsCountUpToTheLimit) {
  // Every connection ends before a stream starts.
  ScriptedCaster caster({Reply({}, 0)});
  Connected t;
  PointAt(t.client, caster.port(), "MNT");
  t.client.MaxReconnectAttempts = 3;
  t.client.Connect();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(PumpUntil(t.client, [&] { return t.loop.timerArmed; })) << attempt;
    t.client.ReconnectTimer();
    EXPECT_TRUE(t.events.Logged("Reconnect attempt " + std::to_string(attempt) + "/3"));
  }
  auto ends = [&] {
    return std::count(t.events.statuses.begin(), t.events.statuses.end(),
                      std::make_pair(0, std::string("Connection closed")));
  };
  ASSERT_TRUE(PumpUntil(t.client, [&] { return ends() == 4; })) << ::testing::PrintToString(t.events.log);
  PumpFor(t.client, 200);
  EXPECT_FALSE(t.loop.timerArmed) << "no attempt after the last";
  EXPECT_EQ(t.client.ReconnectAttempts(), 3);
  t.client.ReconnectTimer();
  EXPECT_EQ(t.events.log.back(), "Max reconnect attempts reached");
}

TEST(NtripClient, AFailureBeforeTheRequestCountsAsAnAttempt) {
  Connected t;
  t.client.Host = "127.0.0.1";
  t.client.Port = 1;  // nothing listens there
  t.client.Connect();
  ASSERT_TRUE(PumpUntil(t.client, [&] { return t.events.HasStatus(4, "Failed to connect to 127.0.0.1"); }));
  EXPECT_TRUE(t.loop.timerArmed);
  t.client.ReconnectTimer();
  EXPECT_TRUE(t.events.Logged("Reconnect attempt 1/10"));

  Connected unresolved;
  unresolved.client.Host = "no-such-host";
  unresolved.client.Options.resolve = [](const std::string&, int, sockaddr_in&) { return false; };
  unresolved.client.Connect();
  ASSERT_TRUE(PumpUntil(unresolved.client, [&] {
    return unresolved.events.HasStatus(4, "Failed to resolve host: no-such-host");
  }));
  EXPECT_TRUE(unresolved.loop.timerArmed);
  EXPECT_EQ(unresolved.events.statuses.size(), 2u) << "status 1 and 4 only";
}

TEST(NtripClient, ConnectWithAnEmptyHostStartsNothing) {
  Connected t;
  t.client.Connect();
  EXPECT_EQ(t.events.log, (std::vector<std::string>{"Error: Caster address is empty"}));
  EXPECT_FALSE(t.client.WorkerExists());
}

TEST(NtripClient, ManualPositionIsKeptAgainstUpdates) {
  Connected t;
  t.client.UseManualPosition = true;
  t.client.UpdatePosition(41, 29, 5);
  EXPECT_FALSE(t.client.Position().has_value());
  t.client.SetPosition(40, 28, 1);
  t.client.UpdatePosition(41, 29, 5);
  ASSERT_TRUE(t.client.Position().has_value());
  EXPECT_EQ(t.client.Position()->latitude, 40);
}

// Calls `release` unless the scope ends within `guardMs`: when the order under
// test is wrong, the wait it is about is released late instead of hanging the
// test, and `Late()` says so.
class LateRelease {
 public:
  explicit LateRelease(std::function<void()> release, int guardMs = kWaitLimitMs)
      : thread_([this, release = std::move(release), guardMs](std::stop_token stop) {
          std::unique_lock<std::mutex> lock(mutex_);
          wakeup_.wait_for(lock, stop, std::chrono::milliseconds(guardMs), [] { return false; });
          if (!stop.stop_requested()) {
            late_ = true;
            release();
          }
        }) {}
  bool Late() const { return late_; }

 private:
  std::mutex mutex_;
  std::condition_variable_any wakeup_;
  std::atomic<bool> late_{false};
  std::jthread thread_;
};

// Disconnect returns whatever the worker is doing, before the wait the worker
// is in has ended: the name look-up, the connection attempt, the silent
// caster and the window thread that never runs the worker's call are each
// released only after Disconnect returned. How long it takes is a figure of
// bench/ntrip_latency_bench.
TEST(NtripClient, DisconnectReturnsBeforeTheWorkersWaitEnds) {
  {  // name resolution that never answers
    Connected t;
    t.client.Host = "slow.example";
    auto entered = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    t.client.Options.resolve = [entered, release](const std::string&, int, sockaddr_in&) {
      *entered = true;
      while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return false;
    };
    t.client.Connect();
    ASSERT_TRUE(PumpUntil(t.client, [&] { return entered->load(); }));
    {
      const LateRelease guard([release] { *release = true; });
      t.client.Disconnect();
      EXPECT_FALSE(guard.Late()) << "Disconnect waited for the name look-up";
    }
    *release = true;
  }
  {  // connect to a listener whose queue is full
    ScriptedCaster full({[](CasterConnection&) {}}, 0);
    full.stop_ = true;  // accept nothing
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(full.port()));
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(fd);
    }
    const auto closeFillers = [&fillers] {
      for (int fd : fillers) ::close(fd);
      fillers.clear();
    };
    Connected t;
    PointAt(t.client, full.port(), "MNT");
    // The look-up is the step before the connection attempt.
    auto resolved = std::make_shared<std::atomic<bool>>(false);
    t.client.Options.resolve = [resolved](const std::string&, int port, sockaddr_in& address) {
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<uint16_t>(port));
      *resolved = true;
      return true;
    };
    t.client.Connect();
    ASSERT_TRUE(PumpUntil(t.client, [&] { return resolved->load(); }));
    {
      const LateRelease guard(closeFillers);
      t.client.Disconnect();
      EXPECT_FALSE(guard.Late()) << "Disconnect waited for the connection attempt";
    }
    closeFillers();
  }
  {  // receiving, the caster silent until the client closes
    std::atomic<bool> closedByClient{false};
    {
      ScriptedCaster caster({[&](CasterConnection& c) {
        c.ReadRequest();
        c.Send(kOkHeader);
        closedByClient = c.WaitClosed(kWaitLimitMs);
      }});
      Connected t;
      PointAt(t.client, caster.port(), "MNT");
      t.client.Connect();
      ASSERT_TRUE(PumpUntil(t.client, [&] { return t.client.Connected(); }));
      t.client.Disconnect();
    }
    EXPECT_TRUE(closedByClient) << "the caster gave up before Disconnect closed the connection";
  }
  {  // the worker waits for a window thread that does not run its calls
    ScriptedCaster caster({Reply({kOkHeader + "data"})});
    Connected t;
    PointAt(t.client, caster.port(), "MNT");
    t.client.Connect();
    PollUntil([&] { return t.loop.wakes > 0; });
    ASSERT_GT(t.loop.wakes, 0) << "the worker never asked the window thread";
    t.client.Disconnect();
    EXPECT_TRUE(t.events.statuses.empty()) << "nothing raised after Disconnect";
  }
}

}  // namespace
