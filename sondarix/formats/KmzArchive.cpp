#include "sondarix/formats/KmzArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

// A plain file name at the top of the archive: no folder, no drive, no "..".
bool TopLevelName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
         name != "..";
}

std::optional<zip_uint64_t> ChooseEntry(zip_t* archive) {
  std::optional<zip_uint64_t> doc, first;
  std::string firstName;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw == nullptr || !TopLevelName(raw)) continue;
    const std::string lower = Lower(raw);
    if (lower == "doc.kml" && !doc) doc = static_cast<zip_uint64_t>(i);
    if (lower.size() > 4 && lower.ends_with(".kml") && (!first || std::string(raw) < firstName)) {
      first = static_cast<zip_uint64_t>(i);
      firstName = raw;
    }
  }
  return doc ? doc : first;
}

}  // namespace

KmzDocument ReadKmzDocument(const std::string& path, uint64_t limit) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) return {{}, "Failed to copy KMZ file"};
  const std::optional<zip_uint64_t> entry = ChooseEntry(archive.get());
  if (!entry) return {{}, "No KML file found in KMZ archive"};
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive.get(), *entry, 0));
  if (!file) return {{}, "Failed to read extracted KML file"};
  KmzDocument document;
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) return {{}, "Failed to read extracted KML file"};
    if (got == 0) break;
    if (document.text.size() + static_cast<uint64_t>(got) > limit)
      return {{}, "KML file in KMZ archive too large"};
    document.text.append(buffer, static_cast<size_t>(got));
  }
  return document;
}
