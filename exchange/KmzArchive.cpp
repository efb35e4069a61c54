#include "exchange/KmzArchive.h"

#include <zip.h>

#include <algorithm>

#include "exchange/XmlText.h"

namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string ZipMessage(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The folder part of an entry name, with its trailing "/".
std::string_view FolderOf(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
}

}  // namespace

bool SafeKmzEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find(':') != std::string_view::npos) return false;
  // ".." as any segment, with either separator.
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string_view segment = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (segment == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::string BuildKmzArchive(const std::string& entryName, std::string_view document) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw KmzError(KmzError::kArchive, "Cannot build the archive: " + ZipMessage(error));
  // The archive releases its source on close; keep it to read the bytes back.
  zip_source_keep(buffer.get());
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(buffer.get());
    throw KmzError(KmzError::kArchive, "Cannot build the archive: " + ZipMessage(error));
  }
  zip_source_t* entry = zip_source_buffer(archive.get(), document.data(), document.size(), 0);
  const zip_int64_t index =
      entry == nullptr ? -1 : zip_file_add(archive.get(), entryName.c_str(), entry, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    if (entry != nullptr) zip_source_free(entry);
    throw KmzError(KmzError::kArchive, std::string("Cannot build the archive: ") + zip_strerror(archive.get()));
  }
  // The fastest deflate level: KML's repetitive text still shrinks about
  // eight times, at a third of the default level's time.
  if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0 ||
      zip_close(archive.get()) < 0)
    throw KmzError(KmzError::kArchive, std::string("Cannot build the archive: ") + zip_strerror(archive.get()));
  archive.release();  // closed

  std::string bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
    throw KmzError(KmzError::kArchive, "Cannot read the built archive back");
  bytes.resize(stat.size);
  const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) throw KmzError(KmzError::kArchive, "Cannot read the built archive back");
  return bytes;
}

struct KmzArchive::Handle {
  std::unique_ptr<zip_t, ArchiveCloser> zip;
};

KmzArchive::KmzArchive(const std::string& path) : handle_(std::make_unique<Handle>()) {
  int code = 0;
  handle_->zip.reset(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!handle_->zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    throw KmzError(KmzError::kArchive, "Cannot open the archive " + path + ": " + ZipMessage(error));
  }
  const zip_int64_t count = zip_get_num_entries(handle_->zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(handle_->zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr || !SafeKmzEntryName(name)) continue;
    std::string lower = name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    entries_.push_back({static_cast<uint64_t>(i), name, std::move(lower)});
  }
}

KmzArchive::~KmzArchive() = default;

std::optional<uint64_t> KmzArchive::Locate(std::string_view name) const {
  for (const KmzEntry& entry : entries_)
    if (entry.name == name) return entry.index;
  return std::nullopt;
}

bool KmzArchive::Append(uint64_t index, std::string& text, uint64_t cap) const {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(handle_->zip.get(), index, 0));
  if (!file) throw KmzError(KmzError::kEntry, std::string("Cannot read an entry of the archive: ") + zip_strerror(handle_->zip.get()));
  const size_t before = text.size();
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      text.resize(before);
      throw KmzError(KmzError::kEntry, std::string("Cannot read an entry of the archive: ") + zip_file_strerror(file.get()));
    }
    if (got == 0) return true;
    if (text.size() + static_cast<uint64_t>(got) > cap) {
      text.resize(before);
      return false;
    }
    text.append(chunk, static_cast<size_t>(got));
  }
}

namespace {

// The safe entries that `document` (the entry `documentName`) links to, each
// once and never the document itself, in link order.
std::vector<uint64_t> LinkedEntries(const KmzArchive& archive, std::string_view document,
                                    std::string_view documentName, uint64_t documentIndex) {
  std::vector<uint64_t> entries{documentIndex};
  size_t from = 0;
  while (const auto link = FindXmlElement(document, "NetworkLink", from)) {
    from = link->end;
    const std::string_view body = document.substr(link->contentBegin, link->contentEnd - link->contentBegin);
    const auto href = FindXmlElement(body, "href");
    if (!href) continue;
    std::string target = XmlDecode(body.substr(href->contentBegin, href->contentEnd - href->contentBegin));
    target.erase(0, target.find_first_not_of(" \t\r\n"));
    target.erase(target.find_last_not_of(" \t\r\n") + 1);
    while (target.starts_with("./")) target.erase(0, 2);
    // Links to the web or to other files are not followed.
    if (target.empty() || target.find("://") != std::string::npos) continue;
    const auto entry = archive.Locate(std::string(FolderOf(documentName)) + target);
    if (entry && std::find(entries.begin(), entries.end(), *entry) == entries.end()) entries.push_back(*entry);
  }
  entries.erase(entries.begin());
  return entries;
}

}  // namespace

KmzDocument ReadKmzDocument(const std::string& path, const KmlDocumentChoice& choose, uint64_t cap) {
  const KmzArchive archive(path);
  KmzDocument document;
  const std::optional<uint64_t> chosen = choose(archive.Entries());
  if (!chosen) return document;
  std::string name;
  for (const KmzEntry& entry : archive.Entries())
    if (entry.index == *chosen) name = entry.name;
  if (!archive.Append(*chosen, document.text, cap)) return {KmzDocument::kTooLarge, {}};
  for (const uint64_t linked : LinkedEntries(archive, document.text, name, *chosen))
    if (!archive.Append(linked, document.text, cap)) return {KmzDocument::kTooLarge, {}};
  document.status = KmzDocument::kRead;
  return document;
}
