#pragma once
// Shared pieces of the receiver tests: raw pseudo-terminal pairs, a scratch
// folder with its own program INI, an event loop that runs until a condition
// holds, and the device simulator as a child process.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "sondarix/gnss/NmeaSentence.h"
#include "tests/support/WaitLimit.h"

namespace gnsstest {

inline std::string SourceDir() {
  const char* dir = std::getenv("VX_SOURCE_DIR");
  return dir ? dir : VX_SOURCE_DIR;
}

// A pseudo-terminal pair, raw on both ends; the master is the device side.
class PtyPair {
 public:
  PtyPair() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    path_ = name;
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyPair() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master_ >= 0; }
  // The device goes away (an adapter pulled out): readers of the slave get errors.
  void CloseDevice() {
    ::close(master_);
    master_ = -1;
  }
  const std::string& path() const { return path_; }
  int master() const { return master_; }

  void Write(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  // Waits until at least `bytes` wait on the port side (a raw terminal queues
  // at most 4095), so a test can poll without an event loop; false past the
  // wait limit.
  bool WaitQueued(std::size_t bytes) const {
    return PollUntil([&] { return Queued() >= bytes; });
  }
  // Bytes written by the device that no reader of the port has taken yet.
  std::size_t Queued() const {
    int queued = 0;
    return ::ioctl(slave_, FIONREAD, &queued) == 0 ? static_cast<std::size_t>(queued) : 0;
  }
  std::string ReadAvailable() const {
    std::string out;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so the device side never sees a hang-up
  std::string path_;
};

// A scratch folder that also serves as the program folder (its INI maps ports).
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gnss_test_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    Paths::Init(path_ + "/sondarix", "");
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // [SERIAL_DEVICES] of the program INI, e.g. {"COM3=/dev/pts/4"}.
  void MapPorts(const std::string& lines) const {
    std::ofstream(Paths::IniPath(), std::ios::binary) << "[SERIAL_DEVICES]\r\n" << lines;
  }

 private:
  std::string path_;
};

// "$<body>*<checksum>": a sentence whose checksum fits.
inline std::string WithChecksum(const std::string& body) { return "$" + body + "*" + NmeaChecksumText(body); }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A TCP port nothing listens on at the moment, on 127.0.0.1.
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Runs the event loop until `done` holds or `limitMs` passed (a guard against
// hangs, not a timing assertion). Returns `done()`.
inline bool RunUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
  return done();
}

inline void RunFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::usleep(2000);
  }
}

// The device simulator replaying a script; the replay starts at Start().
class Simulator {
 public:
  explicit Simulator(const QStringList& extraArguments, const std::string& script) {
    QStringList args{QString::fromStdString(SourceDir() + "/tools/vxsim.py"), "run",
                     QString::fromStdString(script), "--wait-stdin"};
    args << extraArguments;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start("python3", args);
    // Starting Python alone can take seconds on a busy machine.
    QElapsedTimer clock;
    clock.start();
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && clock.elapsed() < kWaitLimitMs)
      process_.waitForReadyRead(1000);
    const QByteArray first = process_.readLine();
    ports_ = QJsonDocument::fromJson(first).object();
  }
  ~Simulator() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  std::string Port(const char* channel) const {
    return ports_.value(channel).toString().toStdString();
  }
  void Start() {
    process_.write("go\n");
    process_.waitForBytesWritten(1000);
  }
  bool Finished() const { return process_.state() == QProcess::NotRunning; }
  // 0 once the simulator has ended with every byte read; 3 when it closed a
  // device with bytes its reader had not taken (named on stderr).
  int ExitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
  // Run with --wait-stdin-end: lets the simulator close its devices, then its
  // exit code; -1 when it did not end.
  int Close() {
    if (!Finished()) {
      process_.write("end\n");
      process_.waitForBytesWritten(1000);
      if (!process_.waitForFinished(30000)) return -1;
    }
    return ExitCode();
  }

 private:
  QProcess process_;
  QJsonObject ports_;
};

// Where a raw log departs from the one expected, for a failure message: the
// lines missing at its end, the lines beyond it, or the first line that
// differs; empty when they are equal.
inline std::string LogDifference(const std::string& log, const std::string& expected) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  };
  const std::vector<std::string> got = lines(log);
  const std::vector<std::string> sent = lines(expected);
  std::size_t same = 0;
  while (same < got.size() && same < sent.size() && got[same] == sent[same]) ++same;
  std::ostringstream out;
  if (same == got.size() && same < sent.size()) {
    out << "the last " << sent.size() - same << " of " << sent.size() << " lines are missing, from " << sent[same];
  } else if (same == sent.size() && same < got.size()) {
    out << got.size() - same << " lines more than the " << sent.size() << " sent, from " << got[same];
  } else if (same < got.size()) {
    out << "line " << same + 1 << " is " << got[same] << " where " << sent[same] << " was sent";
  } else if (log != expected) {
    out << "the lines are the same but their ends differ";
  }
  return out.str();
}

// Output of `vxsim.py <arguments>` (expected logs, generated scripts).
inline std::string RunTool(const QStringList& arguments) {
  QProcess process;
  QStringList args{QString::fromStdString(SourceDir() + "/tools/vxsim.py")};
  args << arguments;
  process.start("python3", args);
  process.waitForFinished(60000);
  return process.readAllStandardOutput().toStdString();
}

}  // namespace gnsstest
