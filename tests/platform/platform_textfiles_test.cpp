// Text files: record appends, atomic rewrites (and writes in place where the
// output is a pipe or a device), string lists and the Windows-1254 code page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/FileAppend.h"
#include "platform/FileDescriptor.h"
#include "platform/IniFile.h"
#include "platform/TextFiles.h"
#include "tests/support/PermissionsEnforced.h"

namespace {

class TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override { SetAtomicWriteHook({}); }
  std::string In(const char* name) const { return dir_.filePath(name).toStdString(); }
  static std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

  QTemporaryDir dir_;
};

TEST_F(TextFilesTest, AppendLineAddsOneCrLfRecordPerCall) {
  const std::string path = In("Events.log");
  ASSERT_TRUE(AppendLine(path, "first"));
  ASSERT_TRUE(AppendLine(path, ""));
  ASSERT_TRUE(AppendLine(path, std::string_view("with\0nul", 8)));
  EXPECT_EQ(Read(path), std::string("first\r\n\r\nwith\0nul\r\n", 19));
  EXPECT_FALSE(AppendLine(In("missing/dir/Events.log"), "x"));
}

TEST_F(TextFilesTest, AppendBytesAddsExactlyTheGivenBytes) {
  const std::string path = In("Events.log");
  ASSERT_TRUE(AppendBytes(path, "\r\nAuto Event:\tfirst"));
  ASSERT_TRUE(AppendBytes(path, ""));
  ASSERT_TRUE(AppendBytes(path, "\r\nAuto Event:\tsecond"));
  EXPECT_EQ(Read(path), "\r\nAuto Event:\tfirst\r\nAuto Event:\tsecond");
  EXPECT_FALSE(AppendBytes(In("missing/dir/Events.log"), "x"));
  EXPECT_FALSE(AppendBytes(dir_.path().toStdString(), "x"));
  // A path under a file fails for every user, root included.
  EXPECT_FALSE(AppendBytes(path + "/Events.log", "lost"));
  EXPECT_EQ(Read(path), "\r\nAuto Event:\tfirst\r\nAuto Event:\tsecond");
}

TEST_F(TextFilesTest, WriteFileAtomicReplacesTheWholeFileAndKeepsItsPermissions) {
  const std::string path = In("a.txt");
  ASSERT_TRUE(WriteFileAtomic(path, "old content that is longer"));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(path, "new"));
  EXPECT_EQ(Read(path), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_TRUE(WriteFileAtomic(path, ""));
  EXPECT_EQ(Read(path), "");
  EXPECT_EQ(Entries(), QStringList{"a.txt"});
  EXPECT_FALSE(WriteFileAtomic(In("missing/dir/a.txt"), "x"));
}

TEST_F(TextFilesTest, FailureBeforeTheRenameLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = In("list.txt");
  ASSERT_TRUE(SaveStringList(path, {"one", "two"}));
  std::string seen;
  SetAtomicWriteHook([&](const std::string& temporary) {
    seen = Read(temporary);
    return false;
  });
  EXPECT_FALSE(SaveStringList(path, {"three"}));
  EXPECT_EQ(seen, "three\r\n");
  EXPECT_EQ(Read(path), "one\r\ntwo\r\n");
  EXPECT_EQ(Entries(), QStringList{"list.txt"});
}

TEST_F(TextFilesTest, BytesMadeWhileWrittenReplaceTheFileOnlyWhenAllWentWell) {
  const std::string path = In("merged.csv");
  ASSERT_TRUE(WriteFileAtomic(path, "old\r\n"));
  EXPECT_TRUE(WriteFileAtomic(path, [](const ByteWriter& write) { return write("a\r\n") && write("b\r\n"); }));
  EXPECT_EQ(Read(path), "a\r\nb\r\n");
  // The producer gives up after a first piece: the old file stays, no temporary file is left.
  EXPECT_FALSE(WriteFileAtomic(path, [](const ByteWriter& write) { return write("half") && false; }));
  EXPECT_EQ(Read(path), "a\r\nb\r\n");
  EXPECT_EQ(Entries(), QStringList{"merged.csv"});
}

// A file its user may not write (mode 444, its owner writing) is refused by
// every writer that replaces files, as a shell's redirection refuses it,
// though the folder would allow the rename: the system's "Permission
// denied", the file as it was, no temporary file left. Through a link the
// same holds for the file it names; a writable file is replaced as always.
TEST_F(TextFilesTest, AFileItsUserMayNotWriteIsLeftAsItWas) {
  const std::string old = "[S]\r\nK=old\r\n";
  struct Writer {
    const char* name;
    // False when refused, with the text the writer gives.
    std::function<bool(const std::string& path, std::string& why)> write;
    std::function<std::string(const std::string& path)> refusal;
  };
  const Writer writers[] = {
      {"AtomicFileWriter",
       [](const std::string& path, std::string& why) {
         AtomicFileWriter writer(path);
         const bool written = writer.Write("new") && writer.Commit();
         why = writer.ErrorText();
         return written;
       },
       [](const std::string&) { return std::string(std::strerror(EACCES)); }},
      {"WriteFileAtomic", [](const std::string& path, std::string&) { return WriteFileAtomic(path, "new"); },
       [](const std::string&) { return std::string(); }},
      {"IniFile",
       [](const std::string& path, std::string& why) {
         try {
           IniFile(path).WriteString("S", "K", "new");
           return true;
         } catch (const IniFileError& error) {
           why = error.what();
           return false;
         }
       },
       [](const std::string& path) { return "Unable to write to " + path; }},
  };
  struct Case {
    const char* name;
    mode_t mode;
    bool throughLink;
  };
  const Case cases[] = {{"mode 444", 0444, false}, {"mode 444 through a link", 0444, true}, {"mode 644", 0644, false}};
  ASSERT_TRUE(QDir(dir_.path()).mkdir("links"));
  for (const Writer& w : writers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      const std::string file = In("file.txt"), link = In("links/link.txt");
      const std::string path = c.throughLink ? link : file;
      ::unlink(file.c_str());
      ::unlink(link.c_str());
      ASSERT_TRUE(WriteFileAtomic(file, old));
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      if (c.throughLink) {
        ASSERT_EQ(::symlink("../file.txt", link.c_str()), 0);
      }
      std::string why;
      bool written = false;
      {
        const PermissionsEnforced enforced;
        written = w.write(path, why);
      }
      const bool writable = (c.mode & 0200) != 0;
      EXPECT_EQ(written, writable) << why;
      if (!writable) {
        EXPECT_EQ(why, w.refusal(path));
        EXPECT_EQ(Read(file), old);
      }
      struct stat info {};
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.mode);
      EXPECT_EQ(Entries(), QStringList{"file.txt"});
      EXPECT_EQ(QFileInfo(QString::fromStdString(link)).isSymLink(), c.throughLink);
    }
  }
}

TEST(DecodeTextBytes, AByteOrderMarkChoosesTheEncoding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" "0\t1450\xC5\x9F", "0\t1450\xC5\x9F"},           // UTF-8
      {std::string("\xFF\xFE" "0\0\t\0\x5F\x01", 8), "0\t\xC5\x9F"},    // UTF-16 little endian
      {std::string("\xFE\xFF\0" "0\0\t\x01\x5F", 8), "0\t\xC5\x9F"},    // UTF-16 big endian
      {"0\t\xFE", "0\t\xC5\x9F"},                                         // Windows-1254
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTextBytes(c.bytes), c.text);
}

// A rewrite through a symbolic link writes the file the link names (relative
// to the link's folder), whether that file exists yet or not, and the link
// stays, as a shell's `echo x > link` does; a link to a link is followed to
// the end. A link into a folder that does not exist, or a loop of links,
// fails with the system's reason, and the link stays as it was.
TEST_F(TextFilesTest, RewriteThroughASymbolicLinkKeepsTheLink) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  ASSERT_TRUE(WriteFileAtomic(In("real.txt"), "old"));
  struct Case {
    const char* link;
    std::string held;     // what the link holds
    const char* reached;  // the file written, or nullptr when the writer fails
    int error;
  };
  const Case cases[] = {
      {"full.txt", In("real.txt"), "real.txt", 0},
      {"new.txt", "sub/new.txt", "sub/new.txt", 0},
      {"chain.txt", "new.txt", "sub/new.txt", 0},
      {"nowhere.txt", "none/new.txt", nullptr, ENOENT},
      {"loop.txt", "loop.txt", nullptr, ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = In(c.link);
    ASSERT_EQ(::symlink(c.held.c_str(), link.c_str()), 0);
    AtomicFileWriter writer(link);
    if (c.reached == nullptr) {
      EXPECT_FALSE(writer.IsOpen());
      EXPECT_EQ(writer.ErrorText(), std::strerror(c.error));
    } else {
      ASSERT_TRUE(writer.IsOpen()) << writer.ErrorText();
      EXPECT_TRUE(writer.Write(c.link));
      EXPECT_TRUE(writer.Commit()) << writer.ErrorText();
      EXPECT_EQ(Read(In(c.reached)), c.link);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
  }
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(In("none"))));
}

// The kind of file at a path (links followed), and its device number.
mode_t KindAt(const std::string& path, dev_t* device = nullptr) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  if (device != nullptr) *device = info.st_rdev;
  return info.st_mode & S_IFMT;
}

// What a reader of the pipe finds, without waiting: the bytes written, then
// the writer's close.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

// A pipe, a link to one or a device node is written in place: a rename would
// have put a regular file where the node was. A named pipe and a program's
// own pipe (reached as /proc/self/fd/N, as /dev/stdout is) get the bytes with
// a reader waiting; a node made like the system's null device takes them.
TEST_F(TextFilesTest, PipesAndDevicesAreWrittenInPlace) {
  const std::string fifo = In("named.pipe"), link = In("link.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
  int unnamed[2];
  ASSERT_EQ(::pipe(unnamed), 0);
  const FileDescriptor unnamedRead(unnamed[0]), unnamedWrite(unnamed[1]);
  const bool root = ::geteuid() == 0;
  const std::string null = In("null.device");
  if (root) {
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  }

  // What a reader there finds: the bytes through a pipe, nothing from the null device.
  const std::string bytes = "P1\t1.000\r\nP2\t2.000\r\n";
  struct Case {
    std::string name, path, read;
  };
  const Case cases[] = {{"named pipe", fifo, bytes},
                        {"link to a named pipe", link, bytes},
                        {"a program's pipe", "/proc/self/fd/" + std::to_string(unnamed[1]), bytes},
                        {"null device node", null, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path == null && !root) {
      std::cout << "a device node needs root to be made: not tried\n";
      continue;
    }
    dev_t before = 0, after = 0;
    const mode_t kind = KindAt(c.path, &before);
    // A reader there, not waited on: after a faulty rename it finds nothing.
    const bool unnamedPipe = c.path.rfind("/proc/self/fd/", 0) == 0;
    const FileDescriptor reader(unnamedPipe ? ::dup(unnamed[0])
                                            : ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    ASSERT_EQ(::fcntl(reader.get(), F_SETFL, O_NONBLOCK), 0);
    AtomicFileWriter writer(c.path);
    ASSERT_TRUE(writer.IsOpen()) << writer.ErrorText();
    EXPECT_TRUE(writer.Write(bytes.substr(0, 10)));
    EXPECT_TRUE(writer.Write(bytes.substr(10)));
    EXPECT_TRUE(writer.Commit()) << writer.ErrorText();
    EXPECT_EQ(Drain(reader.get()), c.read);
    EXPECT_EQ(KindAt(c.path, &after), kind);
    EXPECT_EQ(after, before);
  }
  EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
  QStringList made{"link.pipe", "named.pipe"};
  if (root) {
    made.append("null.device");
  }
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            made);
}

// A pipe whose reader has gone, before the opening (a program's pipe, as
// /dev/stdout reaches it) or after it (a named pipe), fails the write with the
// system's "Broken pipe". SIGPIPE, left as it ends a program, ends nothing.
TEST_F(TextFilesTest, APipeWhoseReaderHasGoneFailsWithoutEndingTheProgram) {
  const auto pipeSignal = ::signal(SIGPIPE, SIG_DFL);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor unnamedRead(ends[0]);
  const FileDescriptor unnamedWrite(ends[1]);
  const std::string fifo = In("named.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileDescriptor namedRead(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(namedRead.valid());

  const auto expectBrokenPipe = [](AtomicFileWriter& writer, const std::string& path) {
    EXPECT_FALSE(writer.Write("P1\t1.000\r\n"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.ErrorText(), std::strerror(EPIPE));
    EXPECT_EQ(KindAt(path), S_IFIFO);
  };
  {
    unnamedRead.Close();
    const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.IsOpen()) << writer.ErrorText();
    expectBrokenPipe(writer, path);
  }
  {
    AtomicFileWriter writer(fifo);
    ASSERT_TRUE(writer.IsOpen()) << writer.ErrorText();
    namedRead.Close();
    expectBrokenPipe(writer, fifo);
  }
  sigset_t pending {};
  ::sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "a SIGPIPE was left waiting";
  ::signal(SIGPIPE, pipeSignal);
}

TEST_F(TextFilesTest, ReadWholeFileFailsForMissingFilesAndFolders) {
  std::string bytes = "unchanged";
  EXPECT_FALSE(ReadWholeFile(In("missing.txt"), bytes));
  EXPECT_FALSE(ReadWholeFile(dir_.path().toStdString(), bytes));
  EXPECT_EQ(bytes, "unchanged");
}

TEST_F(TextFilesTest, ReadWholeFileReportsItsPiecesAndStopsWhenAsked) {
  // Larger than one piece and not a multiple of it.
  std::string big(9u << 20, 'x');
  for (std::size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(WriteFileAtomic(In("big.log"), big));
  std::vector<std::size_t> seen;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(In("big.log"), bytes, [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, big.size());
    seen.push_back(done);
    return true;
  }));
  EXPECT_EQ(bytes, big);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 0u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), big.size());

  bytes = "unchanged";
  int asked = 0;
  EXPECT_FALSE(ReadWholeFile(In("big.log"), bytes, [&](std::size_t, std::size_t) { return ++asked < 2; }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(bytes, "unchanged");
}

TEST_F(TextFilesTest, StringListsSplitAtAnyLineEndAndSaveWithCrLfAfterEveryLine) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\n\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"x\r\r\ny", {"x", "", "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
    const std::string path = In("in.txt");
    ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
    std::vector<std::string> loaded{"stale"};
    ASSERT_TRUE(LoadStringList(path, loaded));
    EXPECT_EQ(loaded, c.lines);
  }
  const std::string out = In("out.txt");
  ASSERT_TRUE(SaveStringList(out, {"a", "", "c"}));
  EXPECT_EQ(Read(out), "a\r\n\r\nc\r\n");
  ASSERT_TRUE(SaveStringList(out, {}));
  EXPECT_EQ(Read(out), "");
  std::vector<std::string> kept{"kept"};
  EXPECT_FALSE(LoadStringList(In("missing.txt"), kept));
  EXPECT_EQ(kept, std::vector<std::string>{"kept"});
}

TEST(Cp1254, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1254ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1254(utf8), all);
}

TEST(Cp1254, TurkishLettersAndTheWindowsOnlyBlockMapAsTheCodePageSays) {
  const struct {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x80, "€"}, {0x8A, "Š"}, {0x91, "‘"}, {0x96, "–"}, {0x99, "™"}, {0x9F, "Ÿ"},
      {0xA0, "\u00A0"}, {0xC7, "Ç"}, {0xD0, "Ğ"}, {0xDD, "İ"}, {0xDE, "Ş"}, {0xE7, "ç"},
      {0xF0, "ğ"}, {0xFD, "ı"}, {0xFE, "ş"}, {0xFF, "ÿ"}, {0x81, "\u0081"}, {0x9E, "\u009E"},
  };
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1254ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1254(c.utf8), byte) << int(c.byte);
  }
}

TEST(Cp1254, TextWithoutACodePageByteBecomesQuestionMarks) {
  const struct {
    std::string utf8;
    std::string cp1254;
  } cases[] = {
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"中", "?"},                    // outside the code page
      {"a😀b", "a?b"},              // four-byte sequence
      {"\xC3", "?"},                 // truncated sequence
      {"\xC3(", "?("},               // bad continuation byte
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xED\xA0\x80", "???"},       // encoded surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xFF", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1254(c.utf8), c.cp1254) << c.utf8;
}

}  // namespace
