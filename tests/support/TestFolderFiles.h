#pragma once
// Files in a test's own temporary folder, removed with the test: a name's
// path there, bytes written whole, and a file read back whole.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <string>

#include "platform/TextFiles.h"

class TestFolderFiles {
 protected:
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
  std::string Read(const std::string& path) const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }

  QTemporaryDir dir_;
};
