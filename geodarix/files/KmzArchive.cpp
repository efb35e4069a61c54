#include "geodarix/files/KmzArchive.h"

#include <zip.h>

#include <cstdio>
#include <memory>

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

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string BuildKmzArchive(const std::string& entryName, std::string_view document) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw KmzError("Cannot build the archive: " + ZipMessage(error));
  // The archive releases its source on close; keep it to read the bytes back.
  zip_source_keep(buffer.get());
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(buffer.get());
    throw KmzError("Cannot build the archive: " + ZipMessage(error));
  }
  zip_source_t* entry = zip_source_buffer(archive.get(), document.data(), document.size(), 0);
  const zip_int64_t index =
      entry == nullptr ? -1 : zip_file_add(archive.get(), entryName.c_str(), entry, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    if (entry != nullptr) zip_source_free(entry);
    throw KmzError(std::string("Cannot build the archive: ") + zip_strerror(archive.get()));
  }
  // The fastest deflate level: KML's repetitive text still shrinks about
  // eight times, at a third of the default level's time.
  if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) < 0 ||
      zip_close(archive.get()) < 0)
    throw KmzError(std::string("Cannot build the archive: ") + zip_strerror(archive.get()));
  archive.release();  // closed

  std::string bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
    throw KmzError("Cannot read the built archive back");
  bytes.resize(stat.size);
  const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) throw KmzError("Cannot read the built archive back");
  return bytes;
}

KmzRead ReadFirstKmlEntry(const std::string& archivePath, std::string& kml, uint64_t cap) {
  kml.clear();
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    throw KmzError("Cannot open the archive " + archivePath + ": " + ZipMessage(error));
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr || LowerAscii(name).find(".kml") == std::string::npos) continue;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > cap)
      return KmzRead::kTooLarge;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!file) throw KmzError(std::string("Cannot read ") + name + ": " + zip_strerror(archive.get()));
    // The stated size may lie; the cap holds for what is actually inflated.
    char chunk[65536];
    while (true) {
      const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
      if (got < 0) {
        kml.clear();
        throw KmzError(std::string("Cannot read ") + name + ": " + zip_file_strerror(file.get()));
      }
      if (got == 0) break;
      if (kml.size() + static_cast<uint64_t>(got) > cap) {
        kml.clear();
        return KmzRead::kTooLarge;
      }
      kml.append(chunk, static_cast<size_t>(got));
    }
    return KmzRead::kRead;
  }
  return KmzRead::kNoKmlEntry;
}
