// Where the programs find their settings and write their sessions.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Paths.h"

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, IniIsTheExecutableWithItsExtensionReplacedOrAppended) {
  const struct {
    const char* executable;
    const char* dir;
    const char* ini;
  } cases[] = {
      {"/opt/survey/sondarix", "/opt/survey", "/opt/survey/sondarix.INI"},
      {"/opt/survey/Sondarix.exe", "/opt/survey", "/opt/survey/Sondarix.INI"},
      {"/opt/sur.vey/geodarix", "/opt/sur.vey", "/opt/sur.vey/geodarix.INI"},
      {"/opt/survey/geo.darix.bin", "/opt/survey", "/opt/survey/geo.darix.INI"},
      {"/opt/./survey/../survey/sondarix", "/opt/survey", "/opt/survey/sondarix.INI"},
  };
  ScopedEnv noOverride("SONDARIX_PROGRAM_DIR", nullptr);
  for (const auto& c : cases) {
    Paths::Init(c.executable, "SONDARIX_PROGRAM_DIR");
    EXPECT_EQ(Paths::ProgramDir(), c.dir) << c.executable;
    EXPECT_EQ(Paths::IniPath(), c.ini) << c.executable;
  }
}

TEST(Paths, WithoutAnExecutableTheRunningProgramIsUsed) {
  ScopedEnv noOverride("SONDARIX_PROGRAM_DIR", nullptr);
  Paths::Init("", "SONDARIX_PROGRAM_DIR");
  const std::string testsDir = std::filesystem::canonical(VX_BINARY_DIR "/tests").string();
  EXPECT_EQ(Paths::ProgramDir(), testsDir);
  EXPECT_EQ(Paths::IniPath(), testsDir + "/platform_paths_test.INI");
}

TEST(Paths, RelativeExecutablePathBecomesAbsolute) {
  ScopedEnv noOverride("GEODARIX_PROGRAM_DIR", nullptr);
  Paths::Init("bin/geodarix", "GEODARIX_PROGRAM_DIR");
  EXPECT_EQ(Paths::ExecutablePath(), QDir::current().filePath("bin/geodarix").toStdString());
  EXPECT_EQ(Paths::IniPath(), QDir::current().filePath("bin/geodarix.INI").toStdString());
}

TEST(Paths, OverrideVariableMovesTheProgramFolderAndItsIni) {
  ScopedEnv override("GEODARIX_PROGRAM_DIR", "/tmp/demo/");
  ScopedEnv other("SONDARIX_PROGRAM_DIR", "/elsewhere");
  Paths::Init("/usr/local/bin/geodarix", "GEODARIX_PROGRAM_DIR");
  EXPECT_EQ(Paths::ProgramDir(), "/tmp/demo/");
  EXPECT_EQ(Paths::ExecutablePath(), "/tmp/demo/geodarix");
  EXPECT_EQ(Paths::IniPath(), "/tmp/demo/geodarix.INI");
  {
    ScopedEnv empty("GEODARIX_PROGRAM_DIR", "");  // an empty override is no override
    EXPECT_EQ(Paths::IniPath(), "/usr/local/bin/geodarix.INI");
  }
}

TEST(Paths, SessionRootIsVxnRootElseVxnInTheHomeFolder) {
  {
    ScopedEnv root("VXN_ROOT", "/data/sessions");
    EXPECT_EQ(Paths::SessionRoot(), "/data/sessions");
  }
  ScopedEnv noRoot("VXN_ROOT", nullptr);
  {
    ScopedEnv home("HOME", "/home/surveyor/");
    EXPECT_EQ(Paths::SessionRoot(), "/home/surveyor/VXN");
  }
  ScopedEnv emptyRoot("VXN_ROOT", "");
  ScopedEnv home("HOME", "/home/s");
  EXPECT_EQ(Paths::SessionRoot(), "/home/s/VXN");
}

TEST(Paths, JoinPutsExactlyOneSeparatorBetweenPieces) {
  const struct {
    std::initializer_list<std::string> parts;
    const char* joined;
  } cases[] = {
      {{"a", "b"}, "a/b"},
      {{"a/", "b"}, "a/b"},
      {{"a", "/b"}, "a/b"},
      {{"a//", "//b"}, "a/b"},
      {{"/root", "2024-05-01", "LOG", "Events.log"}, "/root/2024-05-01/LOG/Events.log"},
      {{"/", "x"}, "/x"},
      {{"", "x", ""}, "x"},
      {{"a", "/", "b"}, "a/b"},
      {{"a", "b/"}, "a/b/"},
      {{"/a/"}, "/a/"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Paths::Join(c.parts), c.joined) << c.joined;
}

TEST(Paths, FileNamePartsFollowTheClassLibrary) {
  const struct {
    const char* path;
    const char* name;
    const char* dir;
    const char* ext;
    const char* changed;  // ChangeFileExt(path, ".csv")
  } cases[] = {
      {"/a/b/file.txt", "file.txt", "/a/b", ".txt", "/a/b/file.csv"},
      {"/a.b/file", "file", "/a.b", "", "/a.b/file.csv"},
      {"file.tar.gz", "file.tar.gz", "", ".gz", "file.tar.csv"},
      {"/file", "file", "/", "", "/file.csv"},
      {"/a/b/", "", "/a/b", "", "/a/b/.csv"},
      {"name.", "name.", "", ".", "name.csv"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Paths::ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(Paths::ExtractFileDir(c.path), c.dir) << c.path;
    EXPECT_EQ(Paths::ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(Paths::ChangeFileExt(c.path, ".csv"), c.changed) << c.path;
  }
}

TEST(Paths, ForceDirectoriesMakesTheWholeChain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string deep = Paths::Join({dir.path().toStdString(), "2024-05-01", "LOG"});
  EXPECT_FALSE(Paths::DirectoryExists(deep));
  EXPECT_TRUE(Paths::ForceDirectories(deep));
  EXPECT_TRUE(Paths::DirectoryExists(deep));
  EXPECT_TRUE(Paths::ForceDirectories(deep));  // already there
  EXPECT_FALSE(Paths::FileExists(deep));
  const std::string file = Paths::Join({deep, "Events.log"});
  QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
  EXPECT_TRUE(Paths::FileExists(file));
  EXPECT_FALSE(Paths::ForceDirectories(Paths::Join({file, "sub"})));  // a file blocks the chain
  EXPECT_FALSE(Paths::ForceDirectories(""));
}

}  // namespace
