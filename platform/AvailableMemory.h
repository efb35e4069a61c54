#pragma once
// How much memory the system can still give this process without swapping or
// the out-of-memory killer: Linux does not refuse an allocation it cannot
// back, it ends a process later, so large loads ask first.
#include <cstdint>

// MemAvailable of /proc/meminfo in bytes; the largest value when it cannot be read.
uint64_t AvailableMemoryBytes();
