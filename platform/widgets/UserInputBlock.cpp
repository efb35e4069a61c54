#include "platform/widgets/UserInputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

// The widget an event is meant for: input and closes from the platform reach
// the window's QWindow first, then the widget.
QWidget* WidgetOf(QObject* target) {
  if (QWidget* widget = qobject_cast<QWidget*>(target)) return widget;
  if (const QWindow* window = qobject_cast<QWindow*>(target)) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
  }
  return nullptr;
}

bool Holds(const std::vector<QPointer<QWidget>>& widgets, const QWidget* widget) {
  return std::any_of(widgets.begin(), widgets.end(),
                     [widget](const QPointer<QWidget>& held) { return held == widget; });
}

}  // namespace

UserInputBlock::UserInputBlock() { QCoreApplication::instance()->installEventFilter(this); }

UserInputBlock::~UserInputBlock() {
  QCoreApplication::instance()->removeEventFilter(this);
  // Once the caller's work is through and back in the event loop; a window
  // closed meanwhile is not closed twice.
  for (const QPointer<QWidget>& window : closesAsked_) {
    if (!window) continue;
    QTimer::singleShot(0, window.data(), [window = window.data()] {
      if (!window->isHidden()) window->close();
    });
  }
}

bool UserInputBlock::Answerable(QObject* target) const {
  // Parents are followed across windows, so a box's popup menu or a dialog
  // it opens counts as the box's own.
  for (const QWidget* widget = WidgetOf(target); widget != nullptr; widget = widget->parentWidget())
    if (Holds(boxes_, widget)) return true;
  return false;
}

bool UserInputBlock::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show: {
      // A progress window takes no answer: it only says what the work does.
      QWidget* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && widget->isModal() && !qobject_cast<QProgressDialog*>(widget) &&
          !Holds(boxes_, widget))
        boxes_.emplace_back(widget);
      return false;
    }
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
      return !Answerable(watched);
    case QEvent::Close: {
      // A close reaches the window's QWindow first, from the window manager
      // and from the program's own close() alike; the widget then gets it as
      // spontaneous only when the window manager asked. The program's own
      // closes go through, and so does the close button of a box.
      QWidget* window = qobject_cast<QWidget*>(watched);
      if (window == nullptr || !event->spontaneous() || Answerable(window)) return false;
      if (!Holds(closesAsked_, window)) closesAsked_.emplace_back(window);
      event->ignore();
      return true;
    }
    default:
      return false;
  }
}
