#pragma once
// Injectable time sources, so watchdogs, midnight and tick wrap-around are testable.
#include <cstdint>
#include <memory>

#include "platform/DateTime.h"

// A 32-bit millisecond tick like the Windows tick: never 0, wraps at 2^32.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual uint32_t GetTickCount() = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual TDateTime Now() = 0;  // local time
};

// The process-wide sources; tests replace them with fakes. Ticks() and Clock()
// hand out the current source; replace sources only while no other thread uses
// them (the wrappers below take their own reference and are always safe).
TickSource& Ticks();
WallClock& Clock();
void SetTickSource(std::shared_ptr<TickSource> source);   // nullptr restores the system tick
void SetWallClock(std::shared_ptr<WallClock> clock);      // nullptr restores the system clock

// Convenience wrappers over the process-wide sources.
uint32_t GetTickCount();
TDateTime Now();
TDateTime Date();  // Now() without the time of day
