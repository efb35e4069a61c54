#pragma once
// Wakes the thread an object lives on (the window thread), from any thread,
// to run one function fixed at construction there.
//
// The wake-up is a plain posted event that carries nothing but its type, and
// only the receiving thread touches it after the post. Whatever the woken
// function reads must be handed over under the caller's own lock, or after a
// join: Qt hands its posted events over under a lock the thread sanitizer
// cannot see. (A queued functor call, QMetaObject::invokeMethod with a lambda,
// leaves its slot object to be freed on whichever thread lets go of it last,
// a hand-over no narrow suppression can describe.)
#include <QObject>
#include <functional>

class QEvent;

class ThreadWake : public QObject {
 public:
  // Lives on the thread that constructs it; onWake runs there.
  explicit ThreadWake(std::function<void()> onWake);

  // Any thread. Wakes pending at this object's destruction are dropped.
  void Post();

 protected:
  bool event(QEvent* event) override;

 private:
  const std::function<void()> onWake_;
};
