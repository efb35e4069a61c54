#pragma once
// The geodesy program's window driven offscreen for benchmarks, as a user
// meets it: the program's own folder and a fixed clock, the dialogs answered
// through the dialog seam, and a watch on the window thread's event loop.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>

#include "geodarix/GeodarixWindows.h"
#include "geodarix/TGeoForm.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/ScriptedDialogs.h"

class FixedClock : public WallClock {
 public:
  TDateTime Now() override { return EncodeDate(2024, 5, 6) + EncodeTime(10, 15, 30, 123); }
};

// The window thread's longest stretch without running its event loop: a
// timer that should fire every 10 ms notes the longest gap between firings.
class StallWatch {
 public:
  StallWatch() {
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    timer_.start();
  }
  // The stretch since the last firing counts too: work that has just ended
  // on the window thread has not let the timer fire yet.
  double LongestSeconds() const {
    return static_cast<double>(std::max(longest_, clock_.elapsed() - last_)) / 1000;
  }
  // Starts a new longest stretch from now.
  void Restart() {
    last_ = clock_.elapsed();
    longest_ = 0;
  }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ = 0, longest_ = 0;
};

// Runs the event loop until `done`, as a user waits in front of the window;
// at least once, so that a click that kept the window thread shows as a stall.
inline void WaitFor(const std::function<bool()>& done) {
  do {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  } while (!done());
}

// The application, the program's windows (main window shown) and `dialogs`
// as the dialog seam, for the lifetime of the object.
class GeodarixWindowSession {
 public:
  GeodarixWindowSession(int& argc, char** argv, std::shared_ptr<ScriptedDialogs> dialogs)
      : environment_(programDir_), app_(argc, argv), dialogs_(std::move(dialogs)) {
    setlocale(LC_NUMERIC, "C");
    Paths::Init(programDir_.filePath("geodarix").toStdString(), "GEODARIX_PROGRAM_DIR");
    SetWallClock(std::make_shared<FixedClock>());
    SetDialogProvider(dialogs_);
    windows_ = std::make_unique<GeodarixWindows>();
    Form().show();
    QApplication::processEvents();
  }
  ~GeodarixWindowSession() {
    windows_.reset();
    SetDialogProvider(nullptr);
  }
  GeodarixWindowSession(const GeodarixWindowSession&) = delete;
  GeodarixWindowSession& operator=(const GeodarixWindowSession&) = delete;

  TGeoForm& Form() { return windows_->MainWindow(); }

 private:
  // Set before the application exists: offscreen, and the program's files in a folder of its own.
  struct Environment {
    explicit Environment(const QTemporaryDir& dir) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      setenv("GEODARIX_PROGRAM_DIR", dir.path().toUtf8().constData(), 1);
      qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    }
  };
  QTemporaryDir programDir_;
  Environment environment_;
  VxApplication app_;
  std::shared_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<GeodarixWindows> windows_;
};
