// The whole-file converter: every variant byte for byte on small fixtures
// (named and unnamed points, the three separators, header lines, a line over
// the old 499-character buffer, "-0" degrees, 0,0 on the TM/UTM/GK tab against
// the datum tab), bad input that must give no point, the output written only
// when complete (a failing write or read, the command-line tool under a
// file-size limit or ended by SIGTERM, the input chosen as output), a pipe or
// a device as the output (written in place, failures told), a link to an
// output not made yet, an input that cannot be opened and an output that
// cannot be made (each named with the system's reason), the tool's refusal
// of an output that is its input or that may not be written, the process
// locale, and the same bytes from one thread and from many.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "geodarix/files/CoordinateFileConverter.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileDescriptor.h"
#include "platform/TextFiles.h"
#include "tests/support/CommaDecimalLocale.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/TestFolderFiles.h"
#include "tests/support/WaitLimit.h"

namespace {

// WGS 84 to WGS 84: the datum step changes nothing, so results are plain to see.
const char* const kSameDatums =
    "6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378137 0.0033528106647474805 0 0 0 0 0 0 0";
const char* const kSameEllipsoids = "6378137 0.0033528106647474805 6378137 0.0033528106647474805";
const char* const kTm = "27 0 1 500000 0";
// WGS 84 and International 1924 with a seven-parameter shift.
const char* const kShiftedDatums =
    "6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 "
    "-102.315 -129.879";

bool ThreadSanitized() {
#if defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

class Converter : public ::testing::Test, protected TestFolderFiles {
 protected:
  void TearDown() override { SetAtomicWriteCheck({}); }
  FileConversionJob Job(FileConversion conversion, const std::string& input, const std::string& output,
                        const char* datums = kSameDatums) const {
    FileConversionJob job;
    job.conversion = conversion;
    job.inputPath = input;
    job.outputPath = output;
    job.params.datums = datums;
    job.params.tm = kTm;
    job.params.ellipsoids = kSameEllipsoids;
    return job;
  }
  size_t FilesInFolder() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString())) ++count;
    return count;
  }
};

std::string LongLine() { return "P600 41.5 29.25 10" + std::string(582, ' ') + "\n"; }

struct Fixture {
  const char* name;
  FileConversion conversion;
  std::string input;
  char separator;
  std::string expected;
  int64_t points;
};

TEST_F(Converter, EveryVariantByteForByte) {
  const std::string header = "Name,Lat,Lon,H\r\n\r\n";
  const Fixture fixtures[] = {
      {"geographic to TM: d m s, d m and degrees; 0,0 skipped; the height passed on", FileConversion::kGeographicToGrid,
       header + "P1,0,0,0,27,0,0,12.5\r\n0 0 0 0 0 0 7\r\nP2 0 0 27 0 3\r\n0\t27\t-1.25\r\n" + LongLine(), '\t',
       "P1\t500000.000\t0.000\t12.500\r\nP2\t500000.000\t0.000\t3.000\r\n500000.000\t0.000\t-1.250\r\n"
       "P600\t687872.356\t4598547.651\t10.000\r\n",
       4},
      {"TM to geographic: height with the degree decimals, or none; a name and one number is no point", FileConversion::kGridToGeographic,
       header + "G1 500000 0 4.5\r\n500000,0\r\n0 0 9\r\nG2 500000 0\r\nG3 500000\r\n", ',',
       "G1,0.00000000,27.00000000,4.50000000\r\n0.00000000,27.00000000\r\nG2,0.00000000,27.00000000\r\n", 3},
      {"datum shift: 0,0 converted; -0 30 lies south", FileConversion::kGeographicToGeographic,
       header + "D1 0 0 0\r\n-0 30 0 -0 15 0 2\r\n0 30 0 15 2\r\n" + LongLine(), ' ',
       "D1 0.00000000 0.00000000 0.000\r\n-0.50000000 -0.25000000 2.000\r\nP600 41.50000000 29.25000000 10.000\r\n",
       3},
      {"geographic to ECEF", FileConversion::kGeographicToEcef, header + "E1 0 0 0\r\n0 90 0\r\n", '\t',
       "E1\t6378137.000\t0.000\t0.000\r\n0.000\t6378137.000\t0.000\r\n", 2},
      {"ECEF to geographic; the centre of the earth has no result", FileConversion::kEcefToGeographic,
       "X Y Z\r\nC1 6378137 0 0\r\n0,6378137,0\r\n0 0 0\r\nOnly 1 2\r\n", '\t',
       "C1\t0.00000000\t0.00000000\t0.000\r\n0.00000000\t90.00000000\t0.000\r\n", 2},
      {"ECEF to ECEF: a name of any length", FileConversion::kEcefToEcef,
       "X Y Z\r\nC1 1 2 3\r\n4 5 6\r\n" + std::string(300, 'N') + " 7 8 9\r\n", ',',
       "C1,1.000,2.000,3.000\r\n4.000,5.000,6.000\r\n" + std::string(300, 'N') + ",7.000,8.000,9.000\r\n", 3},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    FileConversionJob job = Job(fixture.conversion, Write("in.txt", fixture.input), Path("out.txt"));
    job.separator = fixture.separator;
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kConverted);
    EXPECT_EQ(Read(job.outputPath), fixture.expected);
    EXPECT_EQ(result.pointsWritten, fixture.points);
  }
}

TEST_F(Converter, PlanarVariantsByteForByte) {
  const std::string input = "E N H\r\nA 10 20 5\r\n10,20\r\nB\t110\t220\r\n0 0 1\r\n";
  struct Case {
    const char* name;
    PlanarFileMap map;
    std::string expected;
  };
  const Case cases[] = {
      {"affine forward", PlanarFileMap::Affine({"100", "1", "0", "200", "0", "1"}, kForward),
       "A\t110.000\t220.000\t5.000\r\n110.000\t220.000\r\nB\t210.000\t420.000\r\n100.000\t200.000\t1.000\r\n"},
      {"affine reverse", PlanarFileMap::Affine({"100", "1", "0", "200", "0", "1"}, kInverse),
       "A\t-90.000\t-180.000\t5.000\r\n-90.000\t-180.000\r\nB\t10.000\t20.000\r\n-100.000\t-200.000\t1.000\r\n"},
      {"similarity forward: 90 degrees", PlanarFileMap::Similarity({"0", "0", "90", "1"}, kForward),
       "A\t20.000\t-10.000\t5.000\r\n20.000\t-10.000\r\nB\t220.000\t-110.000\r\n0.000\t0.000\t1.000\r\n"},
      {"similarity reverse: shift only", PlanarFileMap::Similarity({"5", "-5", "0", "1"}, kInverse),
       "A\t5.000\t25.000\t5.000\r\n5.000\t25.000\r\nB\t105.000\t225.000\r\n-5.000\t5.000\t1.000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileConversionJob job = Job(FileConversion::kPlanar, Write("in.txt", input), Path("out.txt"));
    job.planar = c.map;
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kConverted);
    EXPECT_EQ(result.linesRead, 5);
    EXPECT_EQ(result.pointsWritten, 4);
    EXPECT_EQ(Read(job.outputPath), c.expected);
  }
}

TEST_F(Converter, UnusableParametersAreRefusedBeforeAnyFile) {
  EXPECT_THROW(PlanarFileMap::Affine({"A0", "1", "0", "0", "0", "1"}, kForward), ParameterTextError);
  EXPECT_THROW(PlanarFileMap::Similarity({"0", "0", "", "1"}, kInverse), ParameterTextError);
  EXPECT_THROW(PlanarFileMap::Affine({"0", "1", "2", "0", "2", "4"}, kInverse), SingularParametersError);
  EXPECT_NO_THROW(PlanarFileMap::Affine({"0", "1", "2", "0", "2", "4"}, kForward));
  EXPECT_THROW(PlanarFileMap::Similarity({"0", "0", "30", "0"}, kInverse), SingularParametersError);
}

TEST_F(Converter, BadInputGivesNoPointAndNoCrash) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  const std::string crOnly = "P1 41.5 29.25 10\rP2 41.5 29.25 10\rP3 41.5 29.25 10\r";
  struct Case {
    const char* name;
    std::string bytes;
    int64_t lines;
  };
  const Case cases[] = {
      {"binary", binary, static_cast<int64_t>(std::count(binary.begin(), binary.end(), '\n')) + 1},
      {"10 MB without a line end", std::string(10 * 1024 * 1024, '7'), 1},
      {"CR-only line ends", crOnly, 1},
      {"out of range", "P1 1e999 29 10\n1e999 29 10\n", 2},
      {"nan and inf", "P1 nan 29 10\ninf 29 10\nP2 41 -INF 10\n", 3},
      {"hexadecimal", "P1 0x1p3 29 10\n0x10 29 10\n", 2},
      {"NUL cuts the line", std::string("P1 41.5 29.25\0 10\n", 18), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (FileConversion conversion : {FileConversion::kGeographicToGeographic, FileConversion::kEcefToEcef}) {
      const FileConversionJob job = Job(conversion, Write("bad.txt", c.bytes), Path("out.txt"));
      const FileConversionResult result = ConvertCoordinateFile(job);
      EXPECT_EQ(result.status, FileConversionStatus::kConverted);
      EXPECT_EQ(result.linesRead, c.lines);
      EXPECT_EQ(result.pointsWritten, 0);
      EXPECT_EQ(Read(job.outputPath), "");
    }
  }
}

TEST_F(Converter, ALatitudeBeyondThePolesIsNoPoint) {
  const std::string input = Write("poles.txt",
                                  "P1 91 29 10\n91 29 10\nP2 1e308 29 10\n-90.0000001 29 10\nP3 89 59 60.5 29 0 0 10\n"
                                  "-89 60 1 29 0 0 10\nP4 90 29 10\nP5 -90 0 0 29 0 0 10\n");
  for (FileConversion conversion : {FileConversion::kGeographicToEcef, FileConversion::kGeographicToGrid}) {
    const FileConversionJob job = Job(conversion, input, Path("out.txt"));
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kConverted);
    EXPECT_EQ(result.linesRead, 8);
    EXPECT_EQ(result.pointsWritten, 2);
    const std::string output = Read(job.outputPath);
    EXPECT_EQ(output.substr(0, 3), "P4\t");
    EXPECT_NE(output.find("\r\nP5\t"), std::string::npos) << output;
  }
}

// A longitude that is not finite, or too large to come back to -180..180 with
// its digits, is no position either: 1e20 used to come out as -26.07 and be
// counted. Whole turns come off smaller ones. The command-line tool agrees.
TEST_F(Converter, ALongitudeTooLargeToReduceIsNoPoint) {
  struct Case {
    const char* line;
    const char* written;  // nullptr: no point
  };
  const Case cases[] = {
      {"A 41.5 400 10", "A\t41.50000000\t40.00000000\t10.000"},
      {"B 41.5 -400 10", "B\t41.50000000\t-40.00000000\t10.000"},
      {"C 41 30 0 400 0 0 10", "C\t41.50000000\t40.00000000\t10.000"},
      {"D 41.5 524287.5 10", "D\t41.50000000\t127.50000000\t10.000"},  // the most turns taken off
      {"-41.5 -524287.5 10", "-41.50000000\t-127.50000000\t10.000"},
      {"E 41.5 524288 10", nullptr},
      {"F 41.5 1e15 10", nullptr},
      {"G 41.5 1e20 10", nullptr},
      {"41.5 -1e20 10", nullptr},
      {"H 41 30 0 1e20 0 0 10", nullptr},
      {"I 41.5 1e308 10", nullptr},
      {"J 41.5 -1e308 10", nullptr},
      {"K 41.5 inf 10", nullptr},  // strict number reading already refuses it
      {"L 41.5 1e999 10", nullptr},
  };
  std::string input, expected;
  int64_t points = 0;
  for (const Case& c : cases) {
    input += std::string(c.line) + "\n";
    if (c.written != nullptr) {
      expected += std::string(c.written) + "\r\n";
      ++points;
    }
  }
  const std::string in = Write("longitudes.txt", input);
  const FileConversionJob job = Job(FileConversion::kGeographicToGeographic, in, Path("lib.txt"));
  const FileConversionResult result = ConvertCoordinateFile(job);
  EXPECT_EQ(result.status, FileConversionStatus::kConverted);
  EXPECT_EQ(result.linesRead, static_cast<int64_t>(std::size(cases)));
  EXPECT_EQ(result.pointsWritten, points);
  EXPECT_EQ(Read(job.outputPath), expected);
  for (FileConversion conversion : {FileConversion::kGeographicToEcef, FileConversion::kGeographicToGrid})
    EXPECT_EQ(ConvertCoordinateFile(Job(conversion, in, Path("other.txt"))).pointsWritten, points);

  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string command = tool + " geographic-to-geographic '" + in + "' '" + Path("tool.txt") + "' --datums '" +
                              kSameDatums + "' 2>'" + Path("stderr.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(Path("tool.txt")), expected);
  EXPECT_EQ(Read(Path("stderr.txt")),
            std::to_string(std::size(cases)) + " lines read, " + std::to_string(points) + " points written\n");
}

// An editor's UTF-8 mark before the first line is no part of the first point.
TEST_F(Converter, AByteOrderMarkIsNoPartOfTheFirstPoint) {
  struct Case {
    FileConversion conversion;
    const char* line;
    const char* written;
  };
  const Case cases[] = {
      {FileConversion::kEcefToEcef, "4208830 2334850 4171267", "4208830.000\t2334850.000\t4171267.000"},
      {FileConversion::kEcefToEcef, "P1 4208830 2334850 4171267", "P1\t4208830.000\t2334850.000\t4171267.000"},
      {FileConversion::kGeographicToGeographic, "41.5 29.25 7", "41.50000000\t29.25000000\t7.000"},
      {FileConversion::kGeographicToGeographic, "P1 41.5 29.25 7", "P1\t41.50000000\t29.25000000\t7.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const FileConversionJob job =
        Job(c.conversion, Write("marked.txt", std::string("\xEF\xBB\xBF") + c.line + "\n"), Path("out.txt"));
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.pointsWritten, 1);
    EXPECT_EQ(Read(job.outputPath), std::string(c.written) + "\r\n");
  }
}

TEST_F(Converter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "P" + std::to_string(i) + " 41.5 29.25 10\n";
  const std::string output = Write("out.txt", "old contents\r\n");
  const std::string in = Write("in.txt", input);
  const size_t files = FilesInFolder();
  int64_t linesWritten = 0;
  SetAtomicWriteCheck([&](std::string_view bytes) {
    linesWritten += std::count(bytes.begin(), bytes.end(), '\n');
    return linesWritten <= 10000;  // the disk is full after 10,000 lines
  });
  for (unsigned threads : {1u, 4u}) {
    linesWritten = 0;
    FileConversionJob job = Job(FileConversion::kGeographicToGeographic, in, output);
    job.threads = threads;
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kCannotWriteOutput);
    EXPECT_EQ(result.writeError, "Cannot write output file " + output + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(Read(output), "old contents\r\n");
    EXPECT_EQ(FilesInFolder(), files);
  }
}

// Reading a process's memory at address 0 opens fine and then fails with
// EIO, for root too: a real failing read, never a finished file.
TEST_F(Converter, AReadErrorIsReportedAndKeepsTheOldOutput) {
  const std::string output = Write("out.txt", "old contents\r\n");
  const size_t files = FilesInFolder();
  const std::string message = std::string("Cannot read input file /proc/self/mem: ") + std::strerror(EIO);
  for (unsigned threads : {1u, 4u}) {
    FileConversionJob job = Job(FileConversion::kGeographicToGeographic, "/proc/self/mem", output);
    job.threads = threads;
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kCannotReadInput);
    EXPECT_EQ(result.readError, message);
    EXPECT_EQ(Read(output), "old contents\r\n");
    EXPECT_EQ(FilesInFolder(), files);
  }
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string command = tool + " geographic-to-geographic /proc/self/mem '" + output + "' --datums '" +
                              kSameDatums + "' 2>'" + Path("stderr.txt") + "'";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(Path("stderr.txt")), message + "\n");
  EXPECT_EQ(Read(output), "old contents\r\n");
}

// A stop request ends the conversion without a file: early, between batches,
// or as late as just before the output would replace the old file.
TEST_F(Converter, AStopRequestWritesNothingAndKeepsTheOldOutput) {
  std::string input;
  for (int i = 0; i < 100000; ++i) input += "P" + std::to_string(i) + " 41.5 29.25 10\n";
  const std::string in = Write("in.txt", input);
  struct Case {
    const char* name;
    bool oldFile;
    int stopAtAsk;  // the stop request answers true from this ask on (counted from 1)
  };
  const Case cases[] = {{"at once, over an old file", true, 1},
                        {"between batches, no old file", false, 3},
                        {"at the last ask", true, 0}};
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      const std::string output = Path("out.txt");
      std::filesystem::remove(output);
      if (c.oldFile) Write("out.txt", "old contents\r\n");
      const size_t files = FilesInFolder();
      FileConversionJob job = Job(FileConversion::kGeographicToGeographic, in, output);
      job.threads = threads;
      // The last ask comes after every line is written: count them in a first run.
      int asks = 0;
      int stopAt = c.stopAtAsk;
      if (stopAt == 0) {
        job.stopRequested = [&asks] { return ++asks < 0; };
        FileConversionJob counting = job;
        counting.outputPath = Path("count.txt");
        ASSERT_EQ(ConvertCoordinateFile(counting).status, FileConversionStatus::kConverted);
        std::filesystem::remove(counting.outputPath);
        stopAt = asks;
        asks = 0;
      }
      job.stopRequested = [&asks, stopAt] { return ++asks >= stopAt; };
      const FileConversionResult result = ConvertCoordinateFile(job);
      EXPECT_EQ(result.status, FileConversionStatus::kCancelled);
      EXPECT_EQ(asks, stopAt);
      if (c.oldFile)
        EXPECT_EQ(Read(output), "old contents\r\n");
      else
        EXPECT_FALSE(std::filesystem::exists(output));
      EXPECT_EQ(FilesInFolder(), files);  // no temporary file left
    }
  }
}

// The command-line converter as a child process, started with `setUp` run
// in the child just before it becomes the tool (only what is safe after a
// fork), its error output into `stderrPath`. Returns the child's id.
pid_t StartTool(const std::vector<std::string>& arguments, const std::string& stderrPath,
                const std::function<void()>& setUp) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
    setUp();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Under a file-size limit the tool's write fails with its reason, as any
// refused write: the message names the file, the exit status is 1, the old
// output stays and no temporary file is left. (The kernel's SIGXFSZ used to
// end it without a word.)
TEST_F(Converter, TheToolReportsAFileSizeLimitLikeAnyRefusedWrite) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "P" + std::to_string(i) + " 41.5 29.25 10\n";
  const std::string in = Write("in.txt", input), output = Write("out.txt", "old contents\r\n");
  const std::string err = Path("stderr.txt");
  const size_t files = FilesInFolder() + 1;  // and the error output
  const pid_t pid = StartTool({tool, "geographic-to-geographic", in, output, "--datums", kSameDatums}, err, [] {
    ::signal(SIGXFSZ, SIG_DFL);  // whatever the test was started with
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  });
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Read(err), "Cannot write output file " + output + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(Read(output), "old contents\r\n");
  EXPECT_EQ(FilesInFolder(), files);
}

// SIGTERM in the middle of a conversion (the tool has written part of the new
// file and waits for more input) still ends the tool, and its temporary file
// goes with it: the old output stays alone.
TEST_F(Converter, TheToolEndedBySigtermLeavesNoTemporaryFile) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string in = Path("in.fifo"), output = Write("out.txt", "old contents\r\n");
  ASSERT_EQ(::mkfifo(in.c_str(), 0666), 0);
  const size_t files = FilesInFolder() + 1;
  const pid_t pid = StartTool({tool, "geographic-to-geographic", in, output, "--datums", kSameDatums},
                              Path("stderr.txt"), [] {});
  // A tool that ended early fails the writes below instead of ending the test.
  const auto pipeSignal = ::signal(SIGPIPE, SIG_IGN);
  {
    std::ofstream lines(in, std::ios::binary);
    for (int i = 0; i < 200000; ++i) lines << "P" << i << " 41.5 29.25 10\n";
    lines.flush();
    // The input stays open: once the tool has written some of the new file,
    // it is still converting.
    const auto temporary = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString())) {
        if (entry.path().filename().string().rfind("out.txt.tmp", 0) == 0 && entry.file_size() > 0) return true;
      }
      return false;
    };
    ASSERT_TRUE(PollUntil(temporary)) << "the tool wrote nothing";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
  ::signal(SIGPIPE, pipeSignal);
  EXPECT_EQ(Read(output), "old contents\r\n");
  EXPECT_EQ(FilesInFolder(), files);
}

// The kind of file at a path (links followed) and its device number.
std::pair<mode_t, dev_t> NodeAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {0, 0};
  return {info.st_mode & S_IFMT, info.st_rdev};
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Waits for the child and gives its wait status.
int ExitOf(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

// A named pipe, or a link to one, as the output: the points go through the
// pipe to its reader, and the pipe and the link stay as they were.
TEST_F(Converter, TheToolWritesIntoAPipeOrALinkToOne) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string in = Write("in.txt", "P1 41.5 29.25 10\nP2 41.6 29.3 11\n");
  ASSERT_EQ(ConvertCoordinateFile(Job(FileConversion::kGeographicToGeographic, in, Path("file.txt"))).status,
            FileConversionStatus::kConverted);
  const std::string expected = Read(Path("file.txt"));
  const std::string fifo = Path("out.pipe"), link = Path("link.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
  for (const std::string& output : {fifo, link}) {
    SCOPED_TRACE(output);
    // A reader that does not wait: two points fit into the pipe.
    const FileDescriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    const int status = ExitOf(
        StartTool({tool, "geographic-to-geographic", in, output, "--datums", kSameDatums}, Path("stderr.txt"), [] {}));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(Path("stderr.txt")), "2 lines read, 2 points written\n");
    std::string received(4096, '\0');
    const ssize_t n = ::read(reader.get(), received.data(), received.size());
    received.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(NodeAt(fifo).first, S_IFIFO);
  }
  EXPECT_TRUE(IsLink(link));
}

// The reader of the output pipe leaves after the first points: the tool says
// why it stopped and ends with status 1, not silently by SIGPIPE and never
// with its count of points written.
TEST_F(Converter, TheToolReportsAPipeWhoseReaderHasGone) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  std::string input;
  // Megabytes of output, far beyond what a pipe holds.
  for (int i = 0; i < 100000; ++i) input += "P" + std::to_string(i) + " 41.5 29.25 10\n";
  const std::string in = Write("in.txt", input), fifo = Path("out.pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileDescriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(reader.valid());
  const pid_t pid =
      StartTool({tool, "geographic-to-geographic", in, fifo, "--datums", kSameDatums}, Path("stderr.txt"), [] {});
  int status = -1;
  const auto pointsOrEnd = [&] {
    pollfd data{reader.get(), POLLIN, 0};
    return ::poll(&data, 1, 0) == 1 || ::waitpid(pid, &status, WNOHANG) == pid;
  };
  ASSERT_TRUE(PollUntil(pointsOrEnd)) << "the tool neither wrote nor ended";
  reader.Close();
  if (status == -1) status = ExitOf(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Read(Path("stderr.txt")), "Cannot write output file " + fifo + ": " + std::strerror(EPIPE) + "\n");
  EXPECT_EQ(NodeAt(fifo).first, S_IFIFO);
}

// A full device as the output: the tool says that it is full and ends with
// status 1, and the device stays a device. The system's own /dev/full is
// reached only through a link here and only by a user who may create nothing
// in /dev (root's run of the tool takes the unprivileged user's ids), so even
// a tool that wrongly replaced the device could not touch it.
TEST_F(Converter, TheToolReportsAFullDeviceAndLeavesItADevice) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const bool root = ::geteuid() == 0;
  // The unprivileged user reaches the input through the test's folder.
  ASSERT_EQ(::chmod(dir_.path().toStdString().c_str(), 0755), 0);
  const std::string in = Write("in.txt", "P1 41.5 29.25 10\nP2 41.6 29.3 11\n");
  const std::string made = Path("full.device"), link = Path("full.link");
  ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
  struct Case {
    const char* name;
    std::string output, node;
  };
  const Case cases[] = {{"a full device made here", made, made}, {"/dev/full through a link", link, "/dev/full"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.output == made) {
      if (!root) {
        std::cout << "a device node needs root to be made: not tried\n";
        continue;
      }
      ASSERT_EQ(::mknod(made.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
    }
    const std::pair<mode_t, dev_t> before = NodeAt(c.node);
    if (before.first != S_IFCHR) {
      std::cout << c.node << " is no character device here: not tried\n";
      continue;
    }
    const bool dropRoot = root && c.node == "/dev/full";
    const int status = ExitOf(StartTool({tool, "geographic-to-geographic", in, c.output, "--datums", kSameDatums},
                                        Path("stderr.txt"), [dropRoot] {
                                          if (!dropRoot) return;
                                          const gid_t none = 65534;
                                          if (::setgroups(0, nullptr) != 0 || ::setgid(none) != 0 ||
                                              ::setuid(none) != 0)
                                            ::_exit(125);
                                        }));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125) {
      std::cout << "cannot run the tool as an unprivileged user: not tried\n";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Read(Path("stderr.txt")),
              "Cannot write output file " + c.output + ": " + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(NodeAt(c.node), before);
  }
  EXPECT_TRUE(IsLink(link));
}

// An input that cannot be opened and an output that cannot be made: each
// message names the file and the system's reason, the tool ends with status 1,
// and no output appears. A link into a folder that does not exist is an
// output that cannot be made, as it is for the shell.
TEST_F(Converter, AnUnopenableInputOrUncreatableOutputIsNamedWithItsReason) {
  const std::string input = Write("in.txt", "1 2 3\n");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  const std::string intoNothing = Path("into nothing.txt");
  ASSERT_EQ(::symlink("no folder/o.txt", intoNothing.c_str()), 0);
  struct Case {
    std::string input, output;
    FileConversionStatus status;
    std::string message;
  };
  const auto because = [](int error) { return std::string(": ") + std::strerror(error); };
  const Case cases[] = {
      {Path("none.txt"), Path("o.txt"), FileConversionStatus::kCannotOpenInput,
       "Cannot open input file " + Path("none.txt") + because(ENOENT)},
      {Path("folder"), Path("o.txt"), FileConversionStatus::kCannotOpenInput,
       "Cannot open input file " + Path("folder") + because(EISDIR)},
      {input, Path("no folder/o.txt"), FileConversionStatus::kCannotCreateOutput,
       "Cannot create output file " + Path("no folder/o.txt") + because(ENOENT)},
      {input, intoNothing, FileConversionStatus::kCannotCreateOutput,
       "Cannot create output file " + intoNothing + because(ENOENT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const FileConversionResult result = ConvertCoordinateFile(Job(FileConversion::kEcefToEcef, c.input, c.output));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(c.status == FileConversionStatus::kCannotOpenInput ? result.readError : result.writeError, c.message);
  }
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (std::filesystem::exists(tool)) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.message);
      const int status = ExitOf(StartTool({tool, "ecef-to-ecef", c.input, c.output, "--datums", kSameDatums},
                                          Path("stderr.txt"), [] {}));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_EQ(Read(Path("stderr.txt")), c.message + "\n");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Path("o.txt")));
  EXPECT_FALSE(std::filesystem::exists(Path("no folder")));
  EXPECT_TRUE(IsLink(intoNothing));
}

// A link to a file not made yet, as `ln -s sub/new.txt out.txt` leaves it: the
// tool makes sub/new.txt beside the link, as `echo x > out.txt` would, and the
// link stays a link.
TEST_F(Converter, TheToolWritesThroughALinkToAFileNotYetMade) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string in = Write("in.txt", "P1 41.5 29.25 10\nP2 41.6 29.3 11\n");
  ASSERT_EQ(ConvertCoordinateFile(Job(FileConversion::kGeographicToGeographic, in, Path("file.txt"))).status,
            FileConversionStatus::kConverted);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  const std::string link = Path("out.txt");
  ASSERT_EQ(::symlink("sub/new.txt", link.c_str()), 0);
  const int status = ExitOf(
      StartTool({tool, "geographic-to-geographic", in, link, "--datums", kSameDatums}, Path("stderr.txt"), [] {}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(Path("stderr.txt")), "2 lines read, 2 points written\n");
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(Read(Path("sub/new.txt")), Read(Path("file.txt")));
}

TEST_F(Converter, TheInputMayBeChosenAsTheOutput) {
  const std::string path = Write("points.txt", "X Y Z\r\nC1 1 2 3\r\n4 5 6\r\n");
  const FileConversionResult result = ConvertCoordinateFile(Job(FileConversion::kEcefToEcef, path, path));
  EXPECT_EQ(result.status, FileConversionStatus::kConverted);
  EXPECT_EQ(Read(path), "C1\t1.000\t2.000\t3.000\r\n4.000\t5.000\t6.000\r\n");
}

// The command-line tool refuses an output it may not replace, and the file
// stays as it was: the input file itself, under its own name, another
// spelling, a symbolic link or a hard link (status 2: the conversion would
// replace the points it reads), and a file its user may not write (status 1
// with the system's reason, as a shell refuses it; root's run of the tool
// meets the permissions too).
TEST_F(Converter, TheToolRefusesAnOutputThatIsItsInputOrMayNotBeWritten) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string points = "P1 41.5 29.25 10\n", old = "old contents\r\n";
  const std::string in = Write("in.txt", points), readOnly = Write("read-only.txt", old);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  const std::string link = Path("link.txt"), hardLink = Path("hard.txt");
  ASSERT_EQ(::symlink("in.txt", link.c_str()), 0);
  ASSERT_EQ(::link(in.c_str(), hardLink.c_str()), 0);
  const size_t files = FilesInFolder() + 1;  // and the error output
  struct Case {
    std::string output;
    int exitStatus;
    std::string message;
  };
  const auto theInput = [&](const std::string& output) {
    return "geodarix-convert: the output file " + output + " is the input file " + in;
  };
  const std::string otherSpelling = dir_.path().toStdString() + "/sub/../in.txt";
  const Case cases[] = {
      {in, 2, theInput(in)},
      {otherSpelling, 2, theInput(otherSpelling)},
      {link, 2, theInput(link)},
      {hardLink, 2, theInput(hardLink)},
      {readOnly, 1, "Cannot create output file " + readOnly + ": " + std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const int status = ExitOf(StartTool({tool, "geographic-to-geographic", in, c.output, "--datums", kSameDatums},
                                        Path("stderr.txt"), EnforcePermissionsInPrograms));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << status;
    EXPECT_EQ(Read(Path("stderr.txt")), c.message + "\n");
    EXPECT_EQ(Read(in), points);
  }
  EXPECT_EQ(Read(readOnly), old);
  struct stat info {};
  ASSERT_EQ(::stat(readOnly.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(FilesInFolder(), files);
}

TEST_F(Converter, TheProcessLocaleChangesNoByte) {
  std::string input;
  for (int i = 0; i < 200; ++i) input += "P" + std::to_string(i) + "," + std::to_string(36 + i * 0.01) + ",27.5,10.25\n";
  const std::string path = Write("in.txt", input);
  FileConversionJob job = Job(FileConversion::kGeographicToGrid, path, Path("c.txt"), kShiftedDatums);
  ASSERT_EQ(ConvertCoordinateFile(job).status, FileConversionStatus::kConverted);
  const std::string inC = Read(job.outputPath);
  job.outputPath = Path("de.txt");
  {
    const CommaDecimalLocale german(LC_ALL);
    VX_REQUIRE_COMMA_DECIMAL_LOCALE(german);
    ASSERT_EQ(ConvertCoordinateFile(job).status, FileConversionStatus::kConverted);
  }
  EXPECT_EQ(Read(job.outputPath), inC);
  EXPECT_NE(inC.find("P199\t"), std::string::npos);
}

TEST_F(Converter, OneThreadAndManyWriteTheSameBytes) {
  const int lines = ThreadSanitized() ? 40000 : 1000000;
  std::string input;
  input.reserve(static_cast<size_t>(lines) * 40);
  unsigned seed = 20261212;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < lines; ++i) {
    if (i % 1000 == 0) input += "# header-like line\n";
    const double lat = 36 + (next() % 600000) / 100000.0;
    const double lon = 24.5 + (next() % 500000) / 100000.0;
    if (i % 2 == 0) input += "P" + std::to_string(i) + " ";
    input += std::to_string(lat) + "," + std::to_string(lon) + "\t" + std::to_string(next() % 1000) + "\n";
  }
  const std::string path = Write("big.txt", input);
  input = std::string();
  std::string serial;
  for (unsigned threads = 1; threads <= 8; ++threads) {
    SCOPED_TRACE(threads);
    FileConversionJob job = Job(FileConversion::kGeographicToGrid, path, Path("out.txt"), kShiftedDatums);
    job.threads = threads;
    int64_t lastProgress = 0;
    job.progressStep = lines / 100 + 1;
    const FileConversionResult result = ConvertCoordinateFile(job, [&](int64_t read) { lastProgress = read; });
    ASSERT_EQ(result.status, FileConversionStatus::kConverted);
    EXPECT_EQ(result.pointsWritten, lines);
    EXPECT_GT(lastProgress, lines / 2);
    const std::string output = Read(job.outputPath);
    if (threads == 1)
      serial = output;
    else
      EXPECT_TRUE(output == serial) << "output differs from the one-thread run";
  }
}

TEST_F(Converter, TheCommandLineToolWritesTheSameBytes) {
  const std::string tool = std::string(VX_BINARY_DIR) + "/tools/geodarix-convert";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "geodarix-convert is not built in this tree";
  const std::string input = Write("in.txt", "Name E N H\nA 10 20 5\n10,20\nB\t110\t220\n");
  FileConversionJob job = Job(FileConversion::kPlanar, input, Path("lib.txt"));
  job.planar = PlanarFileMap::Similarity({"5", "-5", "30", "1.5"}, kInverse);
  job.separator = ',';
  job.decimals.dist = 2;
  ASSERT_EQ(ConvertCoordinateFile(job).status, FileConversionStatus::kConverted);
  const std::string command = tool + " similarity '" + input + "' '" + Path("tool.txt") +
                              "' --parameters '5 -5 30 1.5' --reverse --separator comma --decimals 2,8 --threads 2";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Read(Path("tool.txt")), Read(Path("lib.txt")));
  const std::string refused = tool + " affine '" + input + "' '" + Path("none.txt") +
                              "' --parameters '0 1 2 0 2 4' --reverse 2>/dev/null";
  EXPECT_NE(std::system(refused.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("none.txt")));
}

}  // namespace
