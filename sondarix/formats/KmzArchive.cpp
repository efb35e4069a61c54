#include "sondarix/formats/KmzArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sondarix/formats/KmlScanner.h"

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

// Appends the entry's inflated text; the limit counts all text read so far.
std::string AppendEntry(zip_t* archive, zip_uint64_t entry, uint64_t limit, std::string& text) {
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, entry, 0));
  if (!file) return "Failed to read extracted KML file";
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) return "Failed to read extracted KML file";
    if (got == 0) return {};
    if (text.size() + static_cast<uint64_t>(got) > limit) return "KML file in KMZ archive too large";
    text.append(buffer, static_cast<size_t>(got));
  }
}

// Entries of this archive that the document links to by relative name (a
// multi-layer KMZ keeps its placemarks in layers/*.kml behind links), each
// once, in link order.
std::vector<zip_uint64_t> LinkedEntries(zip_t* archive, std::string_view document,
                                        zip_uint64_t chosen) {
  std::vector<zip_uint64_t> entries{chosen};
  size_t from = 0;
  while (const auto link = FindKmlElement(document, "NetworkLink", from)) {
    from = link->end;
    const std::string_view body = document.substr(link->contentBegin, link->contentEnd - link->contentBegin);
    const auto href = FindKmlElement(body, "href");
    if (!href) continue;
    const std::string name = DecodeKmlText(body.substr(href->contentBegin, href->contentEnd - href->contentBegin));
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find(':') != std::string::npos)
      continue;
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) continue;
    const auto entry = static_cast<zip_uint64_t>(index);
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
  }
  entries.erase(entries.begin());
  return entries;
}

}  // namespace

KmzDocument ReadKmzDocument(const std::string& path, uint64_t limit) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) return {{}, "Failed to copy KMZ file"};
  const std::optional<zip_uint64_t> entry = ChooseEntry(archive.get());
  if (!entry) return {{}, "No KML file found in KMZ archive"};
  KmzDocument document;
  if (std::string failed = AppendEntry(archive.get(), *entry, limit, document.text); !failed.empty())
    return {{}, failed};
  for (const zip_uint64_t linked : LinkedEntries(archive.get(), document.text, *entry))
    if (std::string failed = AppendEntry(archive.get(), linked, limit, document.text); !failed.empty())
      return {{}, failed};
  return document;
}
