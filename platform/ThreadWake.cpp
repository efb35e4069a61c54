#include "platform/ThreadWake.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace {
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

ThreadWake::ThreadWake(std::function<void()> onWake) : onWake_(std::move(onWake)) {}

void ThreadWake::Post() { QCoreApplication::postEvent(this, new QEvent(kWakeEvent)); }

bool ThreadWake::event(QEvent* event) {
  if (event->type() != kWakeEvent) return QObject::event(event);
  onWake_();
  return true;
}
