// Tick and wall-clock sources: the system ones and injected fakes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <cmath>
#include <memory>

#include "platform/Clock.h"

namespace {

class FakeTicks : public TickSource {
 public:
  uint32_t now = 0;
  uint32_t GetTickCount() override { return now; }
};

class FakeClock : public WallClock {
 public:
  TDateTime now = 0;
  TDateTime Now() override { return now; }
};

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetTickSource(nullptr);
    SetWallClock(nullptr);
  }
};

TEST_F(ClockTest, InjectedTicksReplaceTheSystemTickUntilRestored) {
  auto fake = std::make_shared<FakeTicks>();
  fake->now = 0xFFFFFFF0u;
  SetTickSource(fake);
  const uint32_t before = GetTickCount();
  fake->now += 0x20;  // wraps past 2^32
  EXPECT_EQ(GetTickCount(), 0x10u);
  EXPECT_EQ(GetTickCount() - before, 0x20u);  // elapsed time survives the wrap in 32-bit arithmetic
  EXPECT_EQ(&Ticks(), fake.get());
  SetTickSource(nullptr);
  EXPECT_NE(&Ticks(), fake.get());
  EXPECT_NE(GetTickCount(), 0u);
}

TEST_F(ClockTest, SystemTickCountsMilliseconds) {
  const uint32_t first = GetTickCount();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 30) {
  }
  const uint32_t elapsed = GetTickCount() - first;
  EXPECT_GE(elapsed, 25u);
  EXPECT_LT(elapsed, 60000u);
}

TEST_F(ClockTest, SystemWallClockIsLocalTimeInDaysSince18991230) {
  const QDateTime local = QDateTime::currentDateTime();
  const TDateTime now = Now();
  const double expected = static_cast<double>(QDate(1899, 12, 30).daysTo(local.date())) +
                          local.time().msecsSinceStartOfDay() / 86400000.0;
  EXPECT_NEAR(now, expected, 5.0 / 86400);  // same instant within a few seconds
}

TEST_F(ClockTest, InjectedWallClockDrivesNowAndDate) {
  auto fake = std::make_shared<FakeClock>();
  SetWallClock(fake);
  fake->now = 46368.999988425926;  // 2026-12-12 23:59:59
  EXPECT_EQ(Now(), fake->now);
  EXPECT_EQ(Date(), 46368.0);
  fake->now = 46369.0;  // midnight
  EXPECT_EQ(Date(), 46369.0);
  EXPECT_EQ(&Clock(), fake.get());
}

}  // namespace
