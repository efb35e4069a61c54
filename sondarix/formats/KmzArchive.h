#pragma once
// The KML document of a KMZ archive, read in memory: "doc.kml" at the top
// level (any case), else the first top-level "*.kml" in name order, followed
// by the entries it links to (NetworkLink) by relative name. Entries with
// absolute names or ".." are never read, and the inflated size is checked
// while reading, whatever the archive states.
#include <cstdint>
#include <string>

constexpr uint64_t kKmzEntryLimit = 512ull << 20;

struct KmzDocument {
  std::string text;
  std::string error;  // empty on success
};

KmzDocument ReadKmzDocument(const std::string& path, uint64_t limit = kKmzEntryLimit);
