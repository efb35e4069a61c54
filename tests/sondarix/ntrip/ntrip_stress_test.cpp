// Connect, disconnect, position updates and buffer reads in quick succession
// against a caster that streams without pause and reads the GGA uploads.
// Every build checks the counters and the bytes moved: only correction bytes
// reach the window, the receive buffer and the receiver's port, never more
// than the caster sent, and the caster reads nothing but whole GGA sentences.
// Under the thread sanitizer it also shows the shared state is guarded.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "NtripTestSupport.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/gnss/NmeaSentence.h"

namespace {

using namespace ntriptest;

TEST(NtripStress, ConnectDisconnectPositionAndBufferUnderLoad) {
  std::atomic<long long> casterSent{0};
  std::atomic<int> ggaLines{0}, otherLines{0};
  ScriptedCaster caster({[&](CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n");
    const std::string chunk(512, '\xd3');
    for (int i = 0; i < 400 && !c.WaitClosed(1); ++i) {
      c.Send(chunk);
      casterSent += static_cast<long long>(chunk.size());
      for (std::string line; !(line = c.ReadLine(0)).empty();)
        ++(line.rfind("$GPGGA,", 0) == 0 && CheckNmeaChecksum(line) == NmeaChecksum::Valid ? ggaLines : otherLines);
    }
  }});
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
  auto sink = std::make_shared<CorrectionSink>();
  sink->Attach(pipeFds[1]);
  std::atomic<bool> draining{true};
  long long atPort = 0, strayAtPort = 0;  // written by the drain thread, read after it ended
  std::thread drain([&] {
    char buffer[4096];
    while (draining) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      atPort += n;
      strayAtPort += std::count_if(buffer, buffer + n, [](char c) { return c != '\xd3'; });
    }
  });

  ManualLoop loop;
  Recorder events;
  TTavmorNTRIPClient client(loop);
  events.Attach(client);
  PointAt(client, caster.port(), "MNT");
  client.GGAInterval = 1;
  client.SetSerialPortHandle(sink);
  long long received = 0;
  for (int round = 0; round < 30; ++round) {
    client.AutoReconnect = true;
    client.Connect();
    // The counters start again with each connection and only grow while it lasts.
    long long lastReceived = 0, lastSent = 0;
    for (int step = 0; step < 10 + round % 7; ++step) {
      client.UpdatePosition(41 + step * 1e-5, 29 + round * 1e-5, 10);
      client.SetForwardToSerial(step % 3 != 0);
      const std::string buffer = client.ReceiveBuffer();
      EXPECT_LE(buffer.size(), TTavmorNTRIPClient::kReceiveBufferSize);
      EXPECT_EQ(buffer.find_first_not_of('\xd3'), std::string::npos) << "header bytes in the receive buffer";
      const long long bytesReceived = client.BytesReceived(), bytesSent = client.BytesSent();
      EXPECT_GE(bytesReceived, lastReceived);
      EXPECT_GE(bytesSent, lastSent);
      lastReceived = bytesReceived;
      lastSent = bytesSent;
      received = std::max(received, bytesReceived);
      client.ProcessCalls();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    if (round % 5 == 4) sink->Invalidate();  // the receiver's port closes under the worker
    if (round % 5 == 0) sink->Attach(pipeFds[1]);
    if (round % 2 == 0) client.Disconnect();
  }
  client.Disconnect();
  EXPECT_GT(received, 0);
  EXPECT_FALSE(client.WorkerExists());
  draining = false;
  drain.join();
  // Only correction bytes went on, and never more than the caster sent.
  EXPECT_FALSE(events.data.empty());
  EXPECT_EQ(events.data.find_first_not_of('\xd3'), std::string::npos) << "header bytes reached the window";
  EXPECT_LE(static_cast<long long>(events.data.size()), casterSent.load());
  EXPECT_GT(atPort, 0) << "no corrections reached the receiver's port";
  EXPECT_EQ(strayAtPort, 0) << "header bytes reached the receiver's port";
  EXPECT_LE(atPort, casterSent.load());
  EXPECT_LE(received, casterSent.load());
  // The uploads arrived as whole, checked GGA sentences.
  EXPECT_GT(ggaLines, 0);
  EXPECT_EQ(otherLines, 0);
  sink->Invalidate();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
