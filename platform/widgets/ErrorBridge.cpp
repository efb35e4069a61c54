#include "platform/widgets/ErrorBridge.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/widgets/Dialogs.h"

namespace {

struct PendingErrors {
  std::deque<std::string> messages;
  bool showing = false;
};

PendingErrors& Pending() {
  static PendingErrors pending;
  return pending;
}

// Shows the waiting messages one after the other; errors raised while a
// dialog is open join the queue and follow it.
void ShowPendingErrors() {
  PendingErrors& pending = Pending();
  if (pending.showing) return;
  struct Showing {
    bool& flag;
    explicit Showing(bool& f) : flag(f) { flag = true; }
    ~Showing() { flag = false; }
  } showing(pending.showing);
  while (!pending.messages.empty()) {
    const std::string message = pending.messages.front();
    pending.messages.pop_front();
    VxApplication::ShowException(std::runtime_error(message));
  }
}

}  // namespace

bool DeliverGuarded(const std::function<bool()>& deliver, bool showLater) {
  const auto show = [showLater](const std::exception& error) {
    if (showLater)
      VxApplication::ShowExceptionLater(error);
    else
      VxApplication::ShowException(error);
  };
  try {
    return deliver();
  } catch (const SilentAbort&) {
    return false;
  } catch (const std::exception& error) {
    show(error);
    return false;
  } catch (...) {
    // Anything else thrown by a handler must not end a running survey either.
    show(std::runtime_error("Unknown exception"));
    return false;
  }
}

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VxApplication::notify(QObject* receiver, QEvent* event) {
  const bool timerDriven = event->type() == QEvent::Timer;
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); }, timerDriven);
}

void VxApplication::ShowException(const std::exception& error) {
  QString message = QString::fromUtf8(error.what());
  // The error dialog ends a message with a full stop unless it already ends
  // with a character that sorts at or before '.' (such as '.', '!' or ')').
  if (!message.isEmpty() && message.back() > QChar('.')) message += '.';
  QString caption = QGuiApplication::applicationDisplayName();
  if (caption.isEmpty()) caption = QCoreApplication::applicationName();
  Dialogs().ErrorBox(message, caption);
}

void VxApplication::ShowExceptionLater(const std::exception& error) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    ShowException(error);
    return;
  }
  PendingErrors& pending = Pending();
  const std::string message = error.what();
  if (std::find(pending.messages.begin(), pending.messages.end(), message) != pending.messages.end())
    return;
  pending.messages.push_back(message);
  if (!pending.showing) QMetaObject::invokeMethod(app, ShowPendingErrors, Qt::QueuedConnection);
}
