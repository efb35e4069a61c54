#pragma once
// KMZ archives: a zip file whose KML document is one deflated entry. Written
// whole in memory and saved in one step; read without unpacking anything to
// the disk, so entry names ("../x.kml", "/etc/x.kml") never become paths.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A KML entry larger than this is refused rather than inflated.
inline constexpr uint64_t kKmzEntryCap = 512ull * 1024 * 1024;

class KmzError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a zip archive holding `document` as the deflated entry
// `entryName`. Throws KmzError when the archive cannot be built.
std::string BuildKmzArchive(const std::string& entryName, std::string_view document);

enum class KmzRead { kRead, kNoKmlEntry, kTooLarge };

// The first entry, in archive order, whose lower-cased name contains ".kml",
// read whole into `kml` (empty when the entry is). Throws KmzError when the
// file is no readable archive or the entry cannot be inflated.
KmzRead ReadFirstKmlEntry(const std::string& archivePath, std::string& kml, uint64_t cap = kKmzEntryCap);
