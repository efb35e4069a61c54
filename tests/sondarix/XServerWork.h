#pragma once
// The program's long work seen through an X server of the test's own: a
// drawing to import that arrives through a named pipe only as fast as the
// test lets it, the progress window on screen, and a survey running while it
// all happens.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProgressDialog>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "gnss/GnssTestSupport.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "tests/support/WaitLimit.h"

namespace x_server_work {

// The drawing to import comes through a named pipe: its second half follows
// only once `release` is set, so the import's reading lasts until the test
// has done what it must meanwhile, however fast the machine reads.
class HeldDrawing {
 public:
  HeldDrawing(std::string path, std::string text, const std::atomic<bool>& release)
      : path_(std::move(path)), text_(std::move(text)), release_(release) {
    if (::mkfifo(path_.c_str(), 0600) != 0) return;
    writer_ = std::thread([this] { Write(); });
  }
  ~HeldDrawing() {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
  }
  HeldDrawing(const HeldDrawing&) = delete;
  HeldDrawing& operator=(const HeldDrawing&) = delete;
  bool Ready() const { return writer_.joinable(); }

 private:
  void Write() {
    // Opening for writing succeeds once the import has the file open for reading.
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    int fd = -1;
    while ((fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      if (stop_ || std::chrono::steady_clock::now() > end) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A byte-order mark first: the reader looks for one and cannot seek back in a pipe.
    const size_t half = text_.find('\n', text_.size() / 2) + 1;
    WriteAll(fd, "\xEF\xBB\xBF" + text_.substr(0, half));
    PollUntil([&] { return release_.load() || stop_.load(); });
    WriteAll(fd, std::string_view(text_).substr(half));
    ::close(fd);
  }
  static void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd, bytes.data(), bytes.size());
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  const std::string path_;
  const std::string text_;
  const std::atomic<bool>& release_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// A progress window on screen: mapped by the X server, and so managed by the
// window manager when there is one.
inline QProgressDialog* ShownProgress() {
  for (QProgressDialog* progress : FNav->findChildren<QProgressDialog*>())
    if (progress->isVisible() && progress->windowHandle() && progress->windowHandle()->isExposed()) return progress;
  return nullptr;
}

// The program started on the display with both receivers open on
// pseudo-terminals, as during a survey; null when it could not be.
inline std::unique_ptr<ProgramWindows> StartSurvey(const gnsstest::PtyPair& gnss, const gnsstest::PtyPair& sounder) {
  if (!gnss.ok() || !sounder.ok()) return nullptr;
  IniFile ini(Paths::IniPath());
  ini.WriteString("SERIAL_DEVICES", "COM3", gnss.path());
  ini.WriteString("SERIAL_DEVICES", "COM4", sounder.path());
  auto windows = std::make_unique<ProgramWindows>();
  FNav->show();
  if (!QTest::qWaitForWindowExposed(FNav, kWaitLimitMs)) return nullptr;
  QCoreApplication::processEvents();
  FNav->ZGPS1->Port = 3;
  FNav->ZSENSOR->Port = 4;
  // Nothing is sent to them: their silence watchdogs wait as long as a test
  // may, so a busy machine does not have them put up the message window.
  FNav->ZGPS1->IdleInterval = FNav->ZSENSOR->IdleInterval = kWaitLimitMs;
  FNav->ZGPS1->Open();
  FNav->ZSENSOR->Open();
  if (!FNav->ZGPS1->Connected() || !FNav->ZSENSOR->Connected()) return nullptr;
  return windows;
}

}  // namespace x_server_work
