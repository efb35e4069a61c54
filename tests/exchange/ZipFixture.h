#pragma once
// Zip archives for the KMZ tests, made by libzip from (name, bytes) pairs in
// the given order, whatever the names say.
#include <gtest/gtest.h>
#include <zip.h>

#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace zip_fixture {

inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [entry, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    EXPECT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
}

// A test with a folder of its own for the archives it makes.
class ZipFolder : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  std::string Zip(const char* name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = Path(name);
    WriteZip(path, entries);
    return path;
  }
  QTemporaryDir dir_;
};

}  // namespace zip_fixture
