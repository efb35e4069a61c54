#include "platform/widgets/ErrorBridge.h"

#include <stdexcept>

#include "platform/widgets/Dialogs.h"

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const SilentAbort&) {
    return false;
  } catch (const std::exception& error) {
    VxApplication::ShowException(error);
    return false;
  } catch (...) {
    // Anything else thrown by a handler must not end a running survey either.
    VxApplication::ShowException(std::runtime_error("Unknown exception"));
    return false;
  }
}

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VxApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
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
