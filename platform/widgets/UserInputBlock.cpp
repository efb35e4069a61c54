#include "platform/widgets/UserInputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What the blocks alive at one time share; only the window thread makes,
// ends and consults blocks.
struct LiveBlocks {
  std::vector<const QPointer<QWidget>*> ownWindows;  // one for each block alive
  std::vector<QPointer<QWidget>> boxes;              // modal windows shown while a block lives
  std::vector<QPointer<QWidget>> closesAsked;        // windows the window system asked to close
};

LiveBlocks& Live() {
  static LiveBlocks live;
  return live;
}

// The widget an event is meant for: input and closes from the platform reach
// the window's QWindow first, then the widget, and a key sequence reaches the
// shortcut or the action that a widget holds.
QWidget* WidgetOf(QObject* target) {
  if (const QWindow* window = qobject_cast<QWindow*>(target)) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }
  for (QObject* object = target; object != nullptr; object = object->parent())
    if (QWidget* widget = qobject_cast<QWidget*>(object)) return widget;
  return nullptr;
}

bool Holds(const std::vector<QPointer<QWidget>>& widgets, const QWidget* widget) {
  return std::any_of(widgets.begin(), widgets.end(),
                     [widget](const QPointer<QWidget>& held) { return held == widget; });
}

// The target is a box shown meanwhile or a block's own window, or lies in one.
// Parents are followed across windows, so a box's popup menu or a dialog it
// opens counts as the box's own.
bool Answerable(QObject* target) {
  const LiveBlocks& live = Live();
  for (const QWidget* widget = WidgetOf(target); widget != nullptr; widget = widget->parentWidget()) {
    if (Holds(live.boxes, widget)) return true;
    if (std::any_of(live.ownWindows.begin(), live.ownWindows.end(),
                    [widget](const QPointer<QWidget>* own) { return *own == widget; }))
      return true;
  }
  return false;
}

}  // namespace

UserInputBlock::UserInputBlock(QWidget* ownWindow) : ownWindow_(ownWindow) {
  Live().ownWindows.push_back(&ownWindow_);
  QCoreApplication::instance()->installEventFilter(this);
}

UserInputBlock::~UserInputBlock() {
  QCoreApplication::instance()->removeEventFilter(this);
  LiveBlocks& live = Live();
  live.ownWindows.erase(std::find(live.ownWindows.begin(), live.ownWindows.end(), &ownWindow_));
  if (!live.ownWindows.empty()) return;
  live.boxes.clear();
  // Once the caller's work is through and back in the event loop; a window
  // closed meanwhile is not closed twice.
  for (const QPointer<QWidget>& window : std::exchange(live.closesAsked, {})) {
    if (!window) continue;
    QTimer::singleShot(0, window.data(), [window = window.data()] {
      if (!window->isHidden()) window->close();
    });
  }
}

bool UserInputBlock::eventFilter(QObject* watched, QEvent* event) {
  LiveBlocks& live = Live();
  switch (event->type()) {
    case QEvent::Show: {
      QWidget* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && widget->isModal() && !Holds(live.boxes, widget))
        live.boxes.emplace_back(widget);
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
      // A close reaches the window's QWindow first, from the window system
      // and from the program's own close() alike; the widget then gets it as
      // spontaneous only when the window system asked. The program's own
      // closes go through, and so does the close button of a box or of the
      // block's own window.
      QWidget* window = qobject_cast<QWidget*>(watched);
      if (window == nullptr || !event->spontaneous() || Answerable(window)) return false;
      if (!Holds(live.closesAsked, window)) live.closesAsked.emplace_back(window);
      event->ignore();
      return true;
    }
    default:
      return false;
  }
}
