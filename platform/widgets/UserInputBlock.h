#pragma once
// While it lives, what the user does with the mouse and the keyboard, and the
// window manager's requests to close a window, reach no window of the
// program, as if a modal window were open from the first moment: for work the
// commands must not run into (a second save started inside the first, the
// program ending while its map is being saved). Timers, receivers and paints
// go on.
#include <QObject>

class UserInputBlock : public QObject {
 public:
  UserInputBlock();
  ~UserInputBlock() override;
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
