// tools/receiver_settings.py on the settings file alone: it changes only the
// keys it sets, and the file keeps its other lines, mode, owner and link; a
// file it cannot read, or its user may not write, stays as it was; what
// Sondarix would refuse or read otherwise is refused in one line, and what
// Sondarix reads is written as Sondarix reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/WaitLimit.h"
#include "tests/sondarix/ReceiverSettingsTool.h"

using receiver_settings_test::RunReceiverSettingsQuietly;
using receiver_settings_test::ToolRun;
using sondarix_test::Sandbox;

namespace {

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string WithLineFeeds(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// A settings file as a surveyor keeps it: the tool changes only the keys it
// sets. The file keeps every other line byte for byte with its line ends
// (comments, blank lines, bytes the code page leaves undefined), its mode and
// owner (it may hold the NTRIP password) and a link to it; a byte-order mark
// before the first section goes, so that Sondarix finds that section; a value
// Sondarix reads as empty is missing. Each file is made from one the tool
// wrote, so that only the receiver's port, set here to another, changes.
TEST(ReceiverSettings, OnlyTheKeysItSetsChangeAndTheFileKeepsTheRest) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const auto path = [&](const char* name) { return work.filePath(name).toStdString(); };
  const QStringList options = {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"};
  ASSERT_EQ(RunReceiverSettingsQuietly(path("whole.INI"), options).exitCode, 0);
  const std::string whole = Sandbox::Read(path("whole.INI"));
  ASSERT_NE(whole.find("Port No=COM3\r\n"), std::string::npos);
  const auto otherPort = [](const std::string& text) { return Replaced(text, "Port No=COM3", "Port No=COM5"); };
  const std::string byHand = "; kept by hand\r\n\r\n" + whole + "\r\n[NTRIP]\r\nPassword=s\x81\x9D\xDE\r\n";
  const std::string offsets = "[ECHOSOUNDER_OFFSETS]\r\nSurveyor=Ali\r\n\r\n";
  const std::string password = whole + "\r\n[NTRIP]\r\nPassword=secret\r\n";
  const bool root = ::geteuid() == 0;
  ASSERT_TRUE(QDir(work.path()).mkdir("sub"));

  struct Case {
    const char* name;
    const char* run;    // the name given to the tool
    const char* file;   // the file written
    const char* linked; // what `run`, a link, holds; nullptr: no link
    std::string before, after;  // before: nothing for a file not made yet
    mode_t mode = 0;            // the file's mode before, and after; 0: as made
  };
  const Case cases[] = {
      {"comments, blank lines and bytes outside the code page", "hand.INI", "hand.INI", nullptr, otherPort(byHand),
       byHand},
      {"lines ending in a line feed", "lf.INI", "lf.INI", nullptr, WithLineFeeds(otherPort(byHand)),
       WithLineFeeds(byHand)},
      {"a byte-order mark before the first section", "mark.INI", "mark.INI", nullptr,
       "\xEF\xBB\xBF" + offsets + otherPort(whole), offsets + whole},
      {"an empty baud rate", "empty.INI", "empty.INI", nullptr, Replaced(whole, "Baud Rate=9600", "Baud Rate=\"\""),
       whole},
      {"mode 600 and another owner", "private.INI", "private.INI", nullptr, otherPort(password), password, 0600},
      {"a link to the file", "link.INI", "sub/real.INI", "sub/real.INI", otherPort(password), password},
      {"a link to a file not made yet", "new.INI", "sub/new.INI", "sub/new.INI", "", whole},
      {"a folder not made yet", "build/sondarix/sondarix.INI", "build/sondarix/sondarix.INI", nullptr, "", whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string run = path(c.run), file = path(c.file);
    if (!c.before.empty()) ASSERT_TRUE(std::ofstream(file, std::ios::binary) << c.before);
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      if (root) ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    if (c.linked != nullptr) ASSERT_EQ(::symlink(c.linked, run.c_str()), 0);
    struct stat old {};
    if (!c.before.empty()) old = StatOf(file);

    const ToolRun tool = RunReceiverSettingsQuietly(run, options);
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.err, "");
    EXPECT_EQ(Sandbox::Read(file), c.after);
    EXPECT_EQ(IsLink(run), c.linked != nullptr);
    if (c.mode != 0) {
      const struct stat now = StatOf(file);
      EXPECT_EQ(now.st_mode & 07777, c.mode);
      EXPECT_EQ(now.st_uid, old.st_uid);
      EXPECT_EQ(now.st_gid, old.st_gid);
    }
    IniFile ini(run);
    EXPECT_EQ(ini.ReadString("GPS1 COMUNICATION SETTINGS", "Port No", ""), "COM3");
    EXPECT_EQ(ini.ReadString("GPS1 COMUNICATION SETTINGS", "Baud Rate", ""), "9600");
    if (c.after.rfind(offsets, 0) == 0) EXPECT_EQ(ini.ReadString("ECHOSOUNDER_OFFSETS", "Surveyor", ""), "Ali");
  }
  for (QDirIterator files(work.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
    EXPECT_FALSE(files.next().endsWith(".tmp")) << files.filePath().toStdString();
}

// A settings file the tool cannot read is left as it was: one line names it
// and the system's reason, and the exit status is 1.
TEST(ReceiverSettings, AFileItCannotReadIsLeftAloneWithOneLine) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string folder = work.filePath("folder.INI").toStdString(), loop = work.filePath("loop.INI").toStdString();
  ASSERT_TRUE(QDir(work.path()).mkdir("folder.INI"));
  ASSERT_EQ(::symlink("loop.INI", loop.c_str()), 0);
  for (const auto& [ini, reason] : {std::pair{folder, EISDIR}, std::pair{loop, ELOOP}}) {
    SCOPED_TRACE(ini);
    const ToolRun tool = RunReceiverSettingsQuietly(ini, {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"});
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_EQ(tool.err, "receiver_settings.py: cannot read " + ini + ": " + std::strerror(reason) + "\n");
  }
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
  EXPECT_TRUE(IsLink(loop));
  EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
            2);
}

// Only what Sondarix reads the same way is taken: a number of the projection
// that Start would refuse ("False Easting: '500_000' is not a valid floating
// point value.", after the tool had locked the page), a baud rate that opens
// at another rate, a port in other digits, or the echosounder on the
// receiver's port under another spelling (Sondarix reads COM03 as COM3) are
// refused in one line with status 2, and no file is made.
TEST(ReceiverSettings, WhatSondarixWouldRefuseOrReadOtherwiseIsRefusedInOneLine) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string ini = work.filePath("sondarix.INI").toStdString();
  const auto withTm = [](const QString& tm) {
    return QStringList{"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 " + tm + " 0"};
  };
  const auto notANumber = [](const std::string& value) {
    return "argument --tm: '" + value + "' is not a number Sondarix reads: digits with a point, as in \"27 0 0.9996 "
           "500000 0\"";
  };
  const std::string rates = "one of 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400";
  struct Case {
    QStringList options;
    std::string refusal;
  };
  const Case cases[] = {
      {withTm("nan"), notANumber("nan")},
      {withTm("inf"), notANumber("inf")},
      {withTm("500_000"), notANumber("500_000")},
      {withTm("0x7A120"), notANumber("0x7A120")},
      {withTm("500000,5"), notANumber("500000,5")},
      {withTm("1e400"), "argument --tm: '1e400' is too large a number"},
      {withTm("500000") + QStringList{"--baud", "11520"},
       "argument --baud: '11520' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--baud", "-5"}, "argument --baud: '-5' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--echo", "COM4=/dev/ttyUSB1", "--echo-baud", "56000"},
       "argument --echo-baud: '56000' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--echo", "COM03=/dev/ttyUSB1"},
       "the receiver and the echosounder need ports of their own"},
      {{"--gnss", "COM\u0663=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"},
       "argument --gnss: expected COMn=DEVICE, e.g. COM3=/dev/ttyUSB0: 'COM\u0663=/dev/ttyUSB0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    const ToolRun tool = RunReceiverSettingsQuietly(ini, c.options);
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(tool.err, "receiver_settings.py: " + c.refusal + "\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
  }
}

// What Sondarix reads is taken and written so that it reads it as given: the
// number forms Start takes, each rate Sondarix opens, and a port with leading
// zeros under the name Sondarix gives it, so that [SERIAL_DEVICES] maps the
// port Sondarix opens.
TEST(ReceiverSettings, WhatSondarixReadsIsWrittenAsItReadsIt) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string ini = work.filePath("sondarix.INI").toStdString();
  const ToolRun tool = RunReceiverSettingsQuietly(
      ini, {"--gnss", "com03=/dev/ttyUSB0", "--baud", "230400", "--echo", "COM004=/dev/ttyUSB1", "--echo-baud", "110",
            "--tm", "+27 -0 .9996 5e5 0."});
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  IniFile file(ini);
  const struct {
    const char *section, *key, *value;
  } written[] = {
      {"SERIAL_DEVICES", "COM3", "/dev/ttyUSB0"},
      {"SERIAL_DEVICES", "COM4", "/dev/ttyUSB1"},
      {"GPS1 COMUNICATION SETTINGS", "Port No", "COM3"},
      {"GPS1 COMUNICATION SETTINGS", "Baud Rate", "230400"},
      {"SENSOR COMUNICATION SETTINGS", "Port No", "COM4"},
      {"SENSOR COMUNICATION SETTINGS", "Baud Rate", "110"},
      {"GEODETIC_PARAMETERS", "Central_Meridian", "+27"},
      {"GEODETIC_PARAMETERS", "Reference_Latitude", "-0"},
      {"GEODETIC_PARAMETERS", "Scale_Factor", ".9996"},
      {"GEODETIC_PARAMETERS", "False_Easting", "5e5"},
      {"GEODETIC_PARAMETERS", "False_Northing", "0."},
  };
  for (const auto& w : written) EXPECT_EQ(file.ReadString(w.section, w.key, "(none)"), w.value) << w.key;
  EXPECT_EQ(file.ReadSection("SERIAL_DEVICES"), (std::vector<std::string>{"COM3", "COM4"}));
}

// A settings file its user may not write (mode 444, its owner running the
// tool) is left as it was, as a shell's redirection leaves it: one line gives
// the system's reason and the exit status is 1, whatever the folder allows.
// Root's run of the tool meets the permissions too.
TEST(ReceiverSettings, AFileItsUserMayNotWriteIsLeftAlone) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const auto path = [&](const char* name) { return work.filePath(name).toStdString(); };
  const QStringList options = {"--gnss", "COM4=/dev/ttyUSB1", "--tm", "27 0 0.9996 500000 0"};
  ASSERT_EQ(RunReceiverSettingsQuietly(path("made.INI"), options).exitCode, 0);
  const std::string before = Sandbox::Read(path("made.INI"));
  struct Case {
    const char* run;   // the name given to the tool
    const char* file;  // the file it would write
    mode_t mode;
    bool written;
  };
  const Case cases[] = {
      {"read-only.INI", "read-only.INI", 0444, false},
      {"link.INI", "linked read-only.INI", 0444, false},
      {"writable.INI", "writable.INI", 0644, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const std::string run = path(c.run), file = path(c.file);
    ASSERT_TRUE(std::ofstream(file, std::ios::binary) << before);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (run != file) {
      ASSERT_EQ(::symlink(c.file, run.c_str()), 0);
    }

    const ToolRun tool = RunReceiverSettingsQuietly(
        run, {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"}, EnforcePermissionsInPrograms);
    EXPECT_EQ(tool.exitCode, c.written ? 0 : 1);
    EXPECT_EQ(tool.err, c.written ? "" : "receiver_settings.py: cannot write " + run + ": " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(Sandbox::Read(file) == before, !c.written);
    EXPECT_EQ(StatOf(file).st_mode & 07777, c.mode);
    EXPECT_EQ(IsLink(run), run != file);
  }
  for (QDirIterator files(work.path(), QDir::Files | QDir::Hidden); files.hasNext();)
    EXPECT_FALSE(files.next().endsWith(".tmp")) << files.filePath().toStdString();
}
