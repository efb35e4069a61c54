#include "platform/AvailableMemory.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

uint64_t AvailableMemoryBytes() {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  const std::unique_ptr<std::FILE, Closer> file(std::fopen("/proc/meminfo", "re"));
  if (!file) return std::numeric_limits<uint64_t>::max();
  char line[256];
  while (std::fgets(line, sizeof line, file.get()) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%llu", &kilobytes) == 1)
      return static_cast<uint64_t>(kilobytes) * 1024;
  }
  return std::numeric_limits<uint64_t>::max();
}
