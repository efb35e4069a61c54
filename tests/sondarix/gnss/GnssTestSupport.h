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

#include "platform/Paths.h"
#include "sondarix/gnss/NmeaSentence.h"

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
  // at most 4095), so a test can poll without an event loop; false after 5 s.
  bool WaitQueued(std::size_t bytes) const {
    for (int waited = 0; waited < 5000; ++waited) {
      int queued = 0;
      if (::ioctl(slave_, FIONREAD, &queued) == 0 && static_cast<std::size_t>(queued) >= bytes)
        return true;
      ::usleep(1000);
    }
    return false;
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
inline bool RunUntil(const std::function<bool()>& done, int limitMs = 20000) {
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
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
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
  bool Finished() {
    return process_.state() == QProcess::NotRunning;
  }
  int ExitCode() const { return process_.exitCode(); }

 private:
  QProcess process_;
  QJsonObject ports_;
};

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
