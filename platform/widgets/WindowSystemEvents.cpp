#include "platform/widgets/WindowSystemEvents.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The major opcode of the XInput extension, through which the toolkit takes
// the mouse; 0 without it.
uint8_t XInputOpcode(xcb_connection_t* connection) {
  const char* name = "XInputExtension";
  const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
      xcb_query_extension_reply(connection,
                                xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name),
                                nullptr),
      &std::free);
  return reply && reply->present ? reply->major_opcode : 0;
}

// The server time of a key, button or pointer event, core or XInput 2; false
// for any other event.
bool InputTime(const xcb_generic_event_t* event, uint8_t xinput, uint32_t& time) {
  const uint8_t type = event->response_type & 0x7f;
  if (type >= XCB_KEY_PRESS && type <= XCB_MOTION_NOTIFY) {
    time = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
    return true;
  }
  if (type != XCB_GE_GENERIC || xinput == 0) return false;
  // An XInput 2 device event: its kind at byte 8, its time at byte 12.
  const auto* bytes = reinterpret_cast<const uint8_t*>(event);
  if (bytes[1] != xinput) return false;
  uint16_t kind = 0;
  std::memcpy(&kind, bytes + 8, sizeof kind);
  // Keys, buttons and motion (2 to 6, motion also carrying the wheel); touches (18 to 20).
  if (!((kind >= 2 && kind <= 6) || (kind >= 18 && kind <= 20))) return false;
  std::memcpy(&time, bytes + 12, sizeof time);
  return true;
}

// Sees the message to `window` arrive as the program reads it from the
// server, and keeps it from the toolkit, which knows no such window; notes
// the time of the user's input read before it.
class MessageWatch : public QAbstractNativeEventFilter {
 public:
  MessageWatch(xcb_window_t window, uint8_t xinput, std::function<void(InputBeforeMessage)> caughtUp)
      : window_(window), xinput_(xinput), caughtUp_(std::move(caughtUp)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~MessageWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  MessageWatch(const MessageWatch&) = delete;
  MessageWatch& operator=(const MessageWatch&) = delete;

  bool Arrived() const { return arrived_; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (arrived_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    uint32_t time = 0;
    if (InputTime(event, xinput_, time)) {
      input_.any = true;
      input_.lastTime = time;
      return false;
    }
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE ||
        static_cast<const xcb_client_message_event_t*>(message)->window != window_)
      return false;
    arrived_ = true;
    if (caughtUp_) caughtUp_(input_);
    return true;
  }

 private:
  const xcb_window_t window_;
  const uint8_t xinput_;
  const std::function<void(InputBeforeMessage)> caughtUp_;
  InputBeforeMessage input_;
  bool arrived_ = false;
};

// Sends the program a message through the server, addressed to a window of
// its own made for it alone, and handles events until it has come back.
void RoundTripThroughTheServer(xcb_connection_t* connection,
                               const std::function<void(InputBeforeMessage)>& caughtUp) {
  static const uint8_t xinput = XInputOpcode(connection);
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window,
                    xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const MessageWatch watch(window, xinput, caughtUp);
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

void DeliverWindowSystemEventsSentSoFar(const std::function<void(InputBeforeMessage)>& caughtUp) {
  // The offscreen platform answers for X too, without a connection.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
    RoundTripThroughTheServer(connection, caughtUp);
    return;
  }
  // What the toolkit has read but not handed out yet goes out now.
  QGuiApplication::sync();
}
