#pragma once
// The user's hand on the program's boxes and title bars, as real events: a
// box that comes up is answered through the keyboard or the mouse, and a
// window is closed as its title bar's close button does it.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

#include "tests/support/WaitLimit.h"

namespace box_answers {

// What the window manager sends when the title bar's close button is
// pressed: a close request to the window's platform window.
// Handed to notify() as QTest does with keys: sendEvent() would make it the
// program's own.
inline void CloseFromTitleBar(QWidget& window) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QCoreApplication::instance()->notify(window.windowHandle(), &close);
}

// Watches for message boxes and answers each with `answer` (a key or a click
// given through QTest). A box that the answer did not close within the wait
// limit is taken away without it, so that a lost answer fails the test instead
// of hanging it.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer)) {
    QObject::connect(&watch_, &QTimer::timeout, [this] { Look(); });
    watch_.start(20);
  }
  // A box is answered once `ready` says so; past the wait limit without, it is
  // answered anyway and counted in `unready`.
  void AnswerWhen(std::function<bool()> ready) { ready_ = std::move(ready); }

  QStringList texts;  // of the boxes shown, in order
  int unready = 0;    // boxes answered without `ready`
  int lost = 0;       // answers the box did not take

 private:
  static constexpr int kLimitMs = kWaitLimitMs;

  // A box on screen, found among the windows: a window-modal window shown
  // after it stands in for it as the active modal window.
  static QMessageBox* ShownBox() {
    QMessageBox* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) shown = box;
    return shown;
  }

  void Look() {
    QMessageBox* box = ShownBox();
    if (box == nullptr) return;
    if (box != box_) {
      box_ = box;
      answered_ = false;
      texts << box->text();
      since_.start();
    }
    if (!answered_) {
      const bool ready = !ready_ || ready_();
      if (!ready && since_.elapsed() <= kLimitMs) return;
      if (!ready) ++unready;
      answered_ = true;
      since_.start();
      answer_(*box);
    } else if (since_.elapsed() > kLimitMs) {
      ++lost;
      // Hidden, which ends its exec(), rather than closed: what lost the
      // answer may hold up a close as well.
      box->hide();
    }
  }

  std::function<void(QMessageBox&)> answer_;
  std::function<bool()> ready_;
  QTimer watch_;
  QPointer<QMessageBox> box_;  // the box being answered, while it lives
  bool answered_ = false;
  QElapsedTimer since_;
};

}  // namespace box_answers
