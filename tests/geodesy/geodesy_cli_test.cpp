// The command-line tool that calls the geodesy routines with text arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output only
};

std::string ToolPath() { return std::string(VX_BINARY_DIR) + "/tools/geodesy-cli"; }

// Runs the tool with the arguments passed as they are (no shell quoting).
Outcome RunTool(const std::vector<std::string>& arguments) {
  Outcome outcome;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return outcome;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::freopen("/dev/null", "w", stderr);  // messages are not under test here
    std::vector<char*> argv;
    const std::string tool = ToolPath();
    argv.push_back(const_cast<char*>(tool.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    outcome.output.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

class GeodesyCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window-free sanitizer build has no tools at all; a full build must have this one.
    if (access((std::string(VX_BINARY_DIR) + "/tools").c_str(), F_OK) != 0)
      GTEST_SKIP() << "this build has no tools";
    ASSERT_EQ(access(ToolPath().c_str(), X_OK), 0) << ToolPath() << " is missing";
  }
};

}  // namespace

TEST_F(GeodesyCli, AnswersRoutinesByName) {
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      {{"GeographicToTm", "41 30", "27 0 0.9996 500000 0", "6378137 0.0033528106647474805"},
       "752320.847937475 4543092.95459176\n"},
      {{"FormatDms", "41.3", "DMS"}, "41  18  0.0000\n"},
      {{"ParseDms", "-0 30 0"}, "-0.5\n"},
      {{"ParseAngleText", "41°30'S"}, "-41.5\n"},
      {{"GeographicToTm", "41", "27 0 0.9996 500000 0", "6378137 0.0033528106647474805"}, "0\n"},
      {{"MatrixInvert", "2 1; 1 1"}, "1 -1; -1 2\n"},
      {{"MatrixInvert", "0 1; 1 0"}, "zero pivot\n"},
      {{"MatrixMultiply", "1 2; 3 4", "1; 1"}, "3; 7\n"},
      // The Lambert module keeps its state between calls of one run.
      {{"LambertOneParallelSetup", "6378137", "0.0033528106647474805", "0.7", "0.4", "100", "200", "1",
        "--", "LambertOneParallelForward", "0.7", "0.4"},
       "0.644217687237691\n0\t100\t200\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const Outcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, c.output);
  }
}

TEST_F(GeodesyCli, RefusesWhatItCannotCallWithoutPrintingAResult) {
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{}, 2},
      {{"NoSuchRoutine"}, 2},
      {{"GeographicToTm", "41 30"}, 2},                       // too few arguments
      {{"EcefToGeographic", "1", "2", "abc", "6378137", "0.003"}, 1},  // not a number
      {{"ConvertAngle", "inf", "R"}, 1},
      {{"MatrixInvert", "1 2 3; 4 5 6"}, 1},                  // not square
      {{"MatrixInvert", "1 2; 3 4; 5 6"}, 1},
      {{"MatrixInvert", ""}, 1},
      {{"MatrixInvert", "1 2; 3"}, 1},                        // ragged rows
      {{"MatrixMultiply", "1 2 3", "1; 2"}, 1},               // inner lengths differ
      {{"MatrixAdd", "1 2; 3 4", "1 2"}, 1},
      {{"MatrixSubtract", "1 2", "1 2 3"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front() + " " +
                                                      (c.arguments.size() > 1 ? c.arguments[1] : ""));
    const Outcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, "");
  }
}
