#include "platform/widgets/UserInputBlock.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/widgets/WindowSystemEvents.h"

// Watches every event of the program for as long as its block lasts.
class UserInputFilter : public QObject {
 public:
  explicit UserInputFilter(QWidget* ownWindow);
  ~UserInputFilter() override;
  UserInputFilter(const UserInputFilter&) = delete;
  UserInputFilter& operator=(const UserInputFilter&) = delete;

  QWidget* OwnWindow() const { return ownWindow_; }
  // What the window system sent before the block ended has been read.
  bool CaughtUp() const { return caughtUp_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Once caught up, whether the user gave `event` after the block had ended.
  bool GivenAfterTheEnd(const QEvent* event);

  const QPointer<QWidget> ownWindow_;
  bool caughtUp_ = false;
  InputBeforeMessage before_;
  // The verdict on the last key or click, for the events made of it that
  // carry no time of their own (the shortcut a key press sets off).
  bool lastAfter_ = false;
};

namespace {

// What the blocks alive at one time share; only the window thread makes,
// ends and consults blocks.
struct LiveBlocks {
  std::vector<const UserInputFilter*> filters;  // one for each block not yet ended
  std::vector<QPointer<QWidget>> boxes;         // modal windows shown while a block lives
  std::vector<QPointer<QWidget>> closesAsked;   // windows the window system asked to close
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
    if (std::any_of(live.filters.begin(), live.filters.end(),
                    [widget](const UserInputFilter* filter) { return filter->OwnWindow() == widget; }))
      return true;
  }
  return false;
}

// A box is the window the user deals with now.
bool ABoxIsUp() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && Answerable(modal);
}

}  // namespace

UserInputBlock::UserInputBlock(QWidget* ownWindow) : filter_(std::make_unique<UserInputFilter>(ownWindow)) {}

// Qt's deferred delete remembers the event loop it was asked from: it is
// carried out once that loop handles events again, never inside a loop
// entered after it.
UserInputBlock::~UserInputBlock() { filter_.release()->deleteLater(); }

UserInputFilter::UserInputFilter(QWidget* ownWindow) : ownWindow_(ownWindow) {
  Live().filters.push_back(this);
  QCoreApplication::instance()->installEventFilter(this);
}

UserInputFilter::~UserInputFilter() {
  QCoreApplication::instance()->removeEventFilter(this);
  LiveBlocks& live = Live();
  live.filters.erase(std::find(live.filters.begin(), live.filters.end(), this));
  if (!live.filters.empty()) return;
  live.boxes.clear();
  // A window closed meanwhile by the program itself is not closed twice.
  for (const QPointer<QWidget>& window : std::exchange(live.closesAsked, {})) {
    if (!window) continue;
    QTimer::singleShot(0, window.data(), [window = window.data()] {
      if (!window->isHidden()) window->close();
    });
  }
}

bool UserInputFilter::event(QEvent* event) {
  // The last block to end first takes in what the user did up to now, which
  // it drops; otherwise it would reach the program's windows after the block.
  // A block that has caught up with the window system already lets through
  // what comes later, so a block ending meanwhile counts as the last.
  const std::vector<const UserInputFilter*>& filters = Live().filters;
  if (event->type() == QEvent::DeferredDelete &&
      std::count_if(filters.begin(), filters.end(), [](const UserInputFilter* f) { return !f->CaughtUp(); }) == 1)
    DeliverWindowSystemEventsSentSoFar([this](InputBeforeMessage before) {
      before_ = before;
      caughtUp_ = true;
    });
  return QObject::event(event);
}

bool UserInputFilter::GivenAfterTheEnd(const QEvent* event) {
  if (!caughtUp_) return false;
  const auto* input = dynamic_cast<const QInputEvent*>(event);
  if (input == nullptr || input->timestamp() == 0) return lastAfter_;
  // Server times wrap around after 49 days; a tie within the millisecond
  // counts as before.
  const auto time = static_cast<uint32_t>(input->timestamp());
  lastAfter_ = !before_.any || static_cast<int32_t>(time - before_.lastTime) > 0;
  return lastAfter_;
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event) {
  LiveBlocks& live = Live();
  switch (event->type()) {
    case QEvent::Show: {
      // A popup that opens while a box is up is the box's own, with or
      // without the box as its parent: a name box's completer list has none.
      QWidget* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && (widget->isModal() || (widget->windowType() == Qt::Popup && ABoxIsUp())) &&
          !Holds(live.boxes, widget))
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
      return !Answerable(watched) && !GivenAfterTheEnd(event);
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
