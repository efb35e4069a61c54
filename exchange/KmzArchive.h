#pragma once
// KMZ archives (a zip file holding KML documents), read and written in
// memory: nothing is unpacked to the disk, so an entry's name never becomes
// a path. Entries whose names are absolute or climb out with ".." are not
// read at all; the inflated size is counted while reading, whatever the
// archive states, so a zip bomb stops at the cap.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The text read from one archive (a document and the entries it links to)
// may not inflate to more than this.
inline constexpr uint64_t kKmzTextCap = 512ull * 1024 * 1024;

class KmzError : public std::runtime_error {
 public:
  // Where it failed: the archive could not be opened (or built), or one of
  // its entries could not be inflated.
  enum Stage { kArchive, kEntry };
  KmzError(Stage stage, const std::string& what) : std::runtime_error(what), stage(stage) {}
  Stage stage;
};

// A name that stays inside the archive: relative, no "..", no drive.
bool SafeKmzEntryName(std::string_view name);

// The bytes of a zip archive holding `document` as the deflated entry
// `entryName`. Throws KmzError when the archive cannot be built.
std::string BuildKmzArchive(const std::string& entryName, std::string_view document);

struct KmzEntry {
  uint64_t index = 0;
  std::string name;       // as stored
  std::string lowerName;  // ASCII letters in lower case, for choosing without regard to case
};

class KmzArchive {
 public:
  // Throws KmzError when the file is missing or no readable zip archive.
  explicit KmzArchive(const std::string& path);
  ~KmzArchive();
  KmzArchive(const KmzArchive&) = delete;
  KmzArchive& operator=(const KmzArchive&) = delete;

  // The entries with safe names, in archive order.
  const std::vector<KmzEntry>& Entries() const { return entries_; }
  // The safe entry of exactly this name.
  std::optional<uint64_t> Locate(std::string_view name) const;
  // Appends the entry's inflated bytes to `text`; false (text as it was)
  // when `text` would grow past `cap`. Throws KmzError when the entry
  // cannot be inflated (a damaged archive).
  bool Append(uint64_t index, std::string& text, uint64_t cap) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::vector<KmzEntry> entries_;
};

// Picks the document among the archive's safe entries, or none.
using KmlDocumentChoice = std::function<std::optional<uint64_t>(const std::vector<KmzEntry>&)>;

struct KmzDocument {
  enum Status { kRead, kNoKmlEntry, kTooLarge } status = kNoKmlEntry;
  std::string text;  // the document, then each entry it links to, in link order
};

// Reads the chosen document and appends every entry of the same archive it
// links to (NetworkLink href by relative name), each once: a multi-layer KMZ
// keeps its placemarks in such linked documents. Throws KmzError when the
// archive cannot be read.
KmzDocument ReadKmzDocument(const std::string& path, const KmlDocumentChoice& choose,
                            uint64_t cap = kKmzTextCap);
