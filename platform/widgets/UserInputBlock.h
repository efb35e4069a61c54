#pragma once
// While it lives, what the user does with the mouse and the keyboard reaches
// no window of the program, as if a modal window were open from the first
// moment: for work the commands must not run into (a second save started
// inside the first). Timers, receivers and paints go on.
//
// A box that asks the user something meanwhile (a modal window shown while
// the block lives: an error of a timer, a question) takes its answer, and so
// do its own popups and windows, and the block's own window when it has one
// (the progress window of the work, with its Cancel). A window system's
// request to close a window (its title bar, the window manager) is put off
// until the block has ended, so the program does not end inside the work,
// and then carried out.
//
// Blocks may live inside one another (a save's, and its progress window's):
// they act as one, and the closes put off meanwhile are carried out only once
// the last of them has ended, never while an outer work still runs.
#include <QObject>
#include <QPointer>
#include <QWidget>

class UserInputBlock : public QObject {
 public:
  explicit UserInputBlock(QWidget* ownWindow = nullptr);
  ~UserInputBlock() override;
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QPointer<QWidget> ownWindow_;
};
