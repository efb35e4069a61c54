#include "platform/widgets/WindowSystemEvents.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

namespace {

// Sees the message to `window` arrive as the program reads it from the
// server, and keeps it from the toolkit, which knows no such window.
class MessageWatch : public QAbstractNativeEventFilter {
 public:
  explicit MessageWatch(xcb_window_t window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~MessageWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  MessageWatch(const MessageWatch&) = delete;
  MessageWatch& operator=(const MessageWatch&) = delete;

  bool Arrived() const { return arrived_; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE ||
        static_cast<const xcb_client_message_event_t*>(message)->window != window_)
      return false;
    arrived_ = true;
    return true;
  }

 private:
  const xcb_window_t window_;
  bool arrived_ = false;
};

// Sends the program a message through the server, addressed to a window of
// its own made for it alone, and handles events until it has come back.
void RoundTripThroughTheServer(xcb_connection_t* connection) {
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window,
                    xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const MessageWatch watch(window);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  // No event mask: the server sends it to the window's maker, the program.
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  while (!watch.Arrived() && xcb_connection_has_error(connection) == 0)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void DeliverWindowSystemEventsSentSoFar() {
  // The offscreen platform answers for X too, without a connection.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) RoundTripThroughTheServer(connection);
  // What the toolkit has read but not handed out yet goes out now.
  QGuiApplication::sync();
}
