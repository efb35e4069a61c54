// Connect, disconnect, position updates and buffer reads in quick succession
// against a caster that streams without pause and reads the GGA uploads; run
// under the thread sanitizer it shows the shared state is guarded.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "NtripTestSupport.h"
#include "sondarix/gnss/CorrectionSink.h"

namespace {

using namespace ntriptest;

TEST(NtripStress, ConnectDisconnectPositionAndBufferUnderLoad) {
  ScriptedCaster caster({[](CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n");
    const std::string chunk(512, '\xd3');
    for (int i = 0; i < 400 && !c.WaitClosed(1); ++i) c.Send(chunk);
  }});
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK), 0);
  auto sink = std::make_shared<CorrectionSink>();
  sink->Attach(pipeFds[1]);
  std::atomic<bool> draining{true};
  std::thread drain([&] {
    char buffer[4096];
    while (draining) {
      if (::read(pipeFds[0], buffer, sizeof buffer) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    for (int step = 0; step < 10 + round % 7; ++step) {
      client.UpdatePosition(41 + step * 1e-5, 29 + round * 1e-5, 10);
      client.SetForwardToSerial(step % 3 != 0);
      received += static_cast<long long>(client.ReceiveBuffer().size()) + client.BytesReceived() +
                  client.BytesSent() + client.Status();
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
  EXPECT_FALSE(events.data.empty());
  draining = false;
  drain.join();
  sink->Invalidate();
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
