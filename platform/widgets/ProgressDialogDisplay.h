#pragma once
// A progress window in front of the caller's window, for one work the caller
// waits for: it appears once the work has taken half a second, so short work
// shows nothing, and goes once the work has ended. From its showing until the
// caller is through, the program's other windows take no input, and a window
// closed from its title bar meanwhile closes after that. The display lives as
// long as the caller waits: the caller goes on once it has gone.
#include <QProgressDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/widgets/ProgressDisplay.h"
#include "platform/widgets/UserInputBlock.h"

class ProgressDialogDisplay : public ProgressDisplay {
 public:
  // With `cancellable` the window has a Cancel button that asks the work to
  // stop; without, neither Escape nor the close button hides it.
  ProgressDialogDisplay(QWidget* parent, const QString& title, bool cancellable);

  void Show(WorkProgress& progress) override;
  void Update(const WorkProgress& progress) override;
  void Hide() override;

 private:
  std::unique_ptr<QProgressDialog> window_;
  // From the window's first showing until the caller is through, also when a
  // Cancel has hidden the window before the work could stop: the user's mouse
  // and keys reach no other window of the program, as under a modal window,
  // and a close that the window system asks for (a title bar, Alt+F4) waits
  // for the work and is then carried out. A modal window would not do: the
  // toolkit drops a window system's close for a window that a modal window
  // blocks before the program could learn of it, so a surveyor who closed the
  // main window during a long save would find the program still running
  // after it.
  std::optional<UserInputBlock> noInput_;
  QTimer showAfter_;
  const bool cancellable_;
};
