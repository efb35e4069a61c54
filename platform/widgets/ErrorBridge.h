#pragma once
// The application object: exceptions escaping an event handler are caught in
// notify() and shown in the error dialog (through the dialog seam);
// SilentAbort cancels an action without a message.
#include <QApplication>
#include <exception>

// Thrown to cancel a close or an action without a message.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

class VxApplication : public QApplication {
 public:
  VxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // Shows the message of an exception as the error dialog does; used by notify
  // and by code that catches per handler.
  static void ShowException(const std::exception& error);
};
