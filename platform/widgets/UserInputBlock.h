#pragma once
// While it lives, what the user does with the mouse and the keyboard reaches
// no window of the program, as if a modal window were open from the first
// moment: for work the commands must not run into (a second save started
// inside the first). Timers, receivers and paints go on.
//
// A box that asks the user something meanwhile (a modal window shown while
// the block lives: an error of a timer, a question) takes its answer, and so
// do its own popups and windows; a progress window takes none. A window
// manager's request to close a window is put off until the block has ended
// (so the program does not end inside the work), and then carried out.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class UserInputBlock : public QObject {
 public:
  UserInputBlock();
  ~UserInputBlock() override;
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The target is one of the boxes shown meanwhile, or lies in one of them.
  bool Answerable(QObject* target) const;

  std::vector<QPointer<QWidget>> boxes_;         // modal windows shown while the block lives
  std::vector<QPointer<QWidget>> closesAsked_;   // windows the window manager asked to close
};
