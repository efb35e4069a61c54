#include "platform/widgets/ErrorBridge.h"

#include "platform/widgets/Dialogs.h"

VxApplication::VxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const SilentAbort&) {
    return false;
  } catch (const std::exception& error) {
    ShowException(error);
    return false;
  } catch (...) {
    // Anything else thrown by a handler must not end a running survey either.
    ShowException(std::runtime_error("Unknown exception"));
    return false;
  }
}

void VxApplication::ShowException(const std::exception& error) {
  QString message = QString::fromUtf8(error.what());
  // The error dialog ends a message with a full stop unless it ends with a
  // character that sorts at or before '.' (such as '!' or ')').
  if (!message.isEmpty() && message.back() > QChar('.')) message += '.';
  QString caption = QGuiApplication::applicationDisplayName();
  if (caption.isEmpty()) caption = QCoreApplication::applicationName();
  Dialogs().ErrorBox(message, caption);
}
