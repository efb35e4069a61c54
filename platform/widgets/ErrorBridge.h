#pragma once
// The application object: exceptions escaping an event handler are caught in
// notify() and shown in the error dialog (through the dialog seam);
// SilentAbort cancels an action without a message.
//
// An error of a timer-driven handler (a receiver's poll, the map or echogram
// timer) is shown after that handler has returned, from the event loop: a
// dialog opened inside a timer's event would hold that timer, and the
// receiver it reads, for as long as the dialog stays open.
#include <QApplication>
#include <exception>
#include <functional>

// Thrown to cancel a close or an action without a message.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Runs one event delivery. An exception escaping it is shown in the error
// dialog (SilentAbort silently), at once or, with showLater, queued as
// VxApplication::ShowExceptionLater does; the event counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver, bool showLater = false);

class VxApplication : public QApplication {
 public:
  VxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // Shows the message of an exception as the error dialog does: the
  // application title as caption, the message ended with a full stop; used by
  // notify and by code that catches per handler.
  static void ShowException(const std::exception& error);
  // The same dialog, shown once the event loop is back: one dialog at a time,
  // in the order raised; a message already waiting is not queued twice.
  static void ShowExceptionLater(const std::exception& error);
};
