// Files written by IniFile read back with Python's configparser, an INI reader
// nobody here wrote: same sections, keys and values.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "platform/IniFile.h"
#include "platform/TextFiles.h"

namespace {

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

TEST(IniOracle, ConfigparserReadsWhatIniFileWrote) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) {
    if (InCi()) FAIL() << "python3 is missing";
    GTEST_SKIP() << "python3 is missing";
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("Geodarix.INI").toStdString();
  // A hand-written start with LF line ends and an unknown section.
  ASSERT_TRUE(WriteFileAtomic(path, "[Unknown]\nKeep=this\n[FILE]\nOld=1\n"));
  IniFile ini(path);
  ini.WriteString("FILE", "Last File Saved       ", "/home/s/VXN/2024-05-01/VXN/a b.vxn");
  ini.WriteString("BlueDatum", "Name", "ED50 Türkiye");
  ini.WriteFloat("BlueDatum", "Flattening", 1 / 297.0);
  ini.WriteInteger("OVERLAY_SETTINGS", "FontSize", 40);
  ini.WriteBool("CloseToTray", "CloseToTray", true);
  ini.WriteString("Paths", "Windows", "c:\\VXN\\x,y=z");
  ini.WriteString("FILE", "Old", "2");

  const char* script = R"(
import configparser, sys
p = configparser.ConfigParser(interpolation=None, strict=False, delimiters=('=',), comment_prefixes=(';',))
p.optionxform = str
with open(sys.argv[1], encoding='cp1254', newline='') as f:
    text = f.read()
assert '\n' not in text.replace('\r\n', ''), 'bare line feed'
p.read_string(text)
for s in p.sections():
    for k, v in p.items(s):
        sys.stdout.buffer.write(f'{s}\t{k}\t{v}\n'.encode('utf-8'))
)";
  QProcess process;
  process.start(python, {"-c", script, QString::fromStdString(path)});
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

  int checked = 0;
  for (const QString& line : lines) {
    const QStringList fields = line.split('\t');
    ASSERT_EQ(fields.size(), 3) << line.toStdString();
    EXPECT_EQ(ini.ReadString(fields[0].toStdString(), fields[1].toStdString(), "<missing>"), fields[2].toStdString())
        << line.toStdString();
    ++checked;
  }
  EXPECT_EQ(checked, 8);
  EXPECT_TRUE(lines.contains("FILE\tLast File Saved\t/home/s/VXN/2024-05-01/VXN/a b.vxn"));
  EXPECT_TRUE(lines.contains("BlueDatum\tName\tED50 Türkiye"));
  EXPECT_TRUE(lines.contains("Unknown\tKeep\tthis"));
}

}  // namespace
