#pragma once
// While it lives, what the user does with the mouse and the keyboard reaches
// no window of the program, as if a modal window were open from the first
// moment: for work the commands must not run into (a second save started
// inside the first). Timers, receivers and paints go on.
//
// It does not end where it goes out of scope but once the program is back in
// the event loop that runs the code it went out of scope in: the rest of
// that code (a command's tail: the log line, the extents, the flag that says
// the work runs) runs without an event loop, so what the user does meanwhile
// waits in the window system and would reach a command after it. Before the
// block ends, everything the window system has sent the program up to then
// is taken in, and dropped; what the user gives after that moment reaches
// the program as usual, also when it comes in together with the rest (a long
// paint held the program as the block ended). A box that code shows does not
// end it either: the box runs an event loop of its own, deeper than the one
// the block waits for.
//
// A box that asks the user something meanwhile (a modal window shown while
// the block lives: an error of a timer, a question, a file dialog) takes its
// answer, and so do its own windows and the popups that open while it is up
// (its menus, its lists, the completer's list under a name box), and the
// block's own window when it has one (the progress window of the work, with
// its Cancel). A window system's
// request to close a window (its title bar, the window manager) is put off
// until the block has ended, so the program does not end inside the work,
// and then carried out.
//
// Blocks may live inside one another (a save's, and its progress window's):
// they act as one, and the closes put off meanwhile are carried out only once
// the last of them has ended, never while an outer work still runs.
#include <memory>

class QWidget;
class UserInputFilter;

class UserInputBlock {
 public:
  explicit UserInputBlock(QWidget* ownWindow = nullptr);
  ~UserInputBlock();
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;

 private:
  // Outlives the block until the program is back in its event loop.
  std::unique_ptr<UserInputFilter> filter_;
};
