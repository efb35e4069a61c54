#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

// Milliseconds of a steady clock cut to 32 bits like the Windows tick; 0 is
// skipped because callers use it as "never".
class SystemTicks : public TickSource {
 public:
  uint32_t GetTickCount() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const auto tick = static_cast<uint32_t>(static_cast<uint64_t>(ms.count()));
    return tick == 0 ? 1 : tick;
  }
};

// Days from 1899-12-30 to a civil date (proleptic Gregorian calendar).
long long DaysSince18991230(int year, unsigned month, unsigned day) {
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long daysSince1970 = static_cast<long long>(era) * 146097 + doe - 719468;
  return daysSince1970 + 25569;  // 1899-12-30 lies 25569 days before 1970-01-01
}

class SystemWallClock : public WallClock {
 public:
  TDateTime Now() override {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    const auto millisecond = static_cast<int>(ms % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long day = DaysSince18991230(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                            static_cast<unsigned>(local.tm_mday));
    const long long msOfDay =
        ((static_cast<long long>(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + millisecond;
    return static_cast<TDateTime>(day) + static_cast<double>(msOfDay) / 86400000.0;
  }
};

struct Sources {
  std::shared_ptr<TickSource> ticks = std::make_shared<SystemTicks>();
  std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
};

std::mutex sourcesMutex;
Sources& Current() {
  static Sources sources;
  return sources;
}

}  // namespace

TickSource& Ticks() {
  std::lock_guard lock(sourcesMutex);
  return *Current().ticks;
}

WallClock& Clock() {
  std::lock_guard lock(sourcesMutex);
  return *Current().clock;
}

void SetTickSource(std::shared_ptr<TickSource> source) {
  std::lock_guard lock(sourcesMutex);
  Current().ticks = source ? std::move(source) : std::make_shared<SystemTicks>();
}

void SetWallClock(std::shared_ptr<WallClock> clock) {
  std::lock_guard lock(sourcesMutex);
  Current().clock = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

uint32_t GetTickCount() {
  std::shared_ptr<TickSource> source;
  {
    std::lock_guard lock(sourcesMutex);
    source = Current().ticks;
  }
  return source->GetTickCount();
}

TDateTime Now() {
  std::shared_ptr<WallClock> clock;
  {
    std::lock_guard lock(sourcesMutex);
    clock = Current().clock;
  }
  return clock->Now();
}

TDateTime Date() { return std::floor(Now()); }
