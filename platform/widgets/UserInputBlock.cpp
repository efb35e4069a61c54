#include "platform/widgets/UserInputBlock.h"

#include <QCoreApplication>
#include <QEvent>

UserInputBlock::UserInputBlock() { QCoreApplication::instance()->installEventFilter(this); }

UserInputBlock::~UserInputBlock() { QCoreApplication::instance()->removeEventFilter(this); }

bool UserInputBlock::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
      return true;
    case QEvent::Close:
      // The program's own close() calls go through.
      return event->spontaneous();
    default:
      return false;
  }
}
