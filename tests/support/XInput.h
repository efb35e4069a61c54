#pragma once
// The user's hand and the program's ears on an X server of the test's own:
// the program's own X connection, clicks and keys sent through the server
// with XTEST (xdotool), and a watch on what the program reads from the
// server before the toolkit handles it.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/WaitLimit.h"

namespace x_input {

inline xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_atom_t Atom(const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(Connection(), 0, static_cast<uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(Connection(), cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

inline xcb_window_t XWindow(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

inline QPoint PointerAt() {
  const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
      xcb_query_pointer_reply(Connection(), xcb_query_pointer(Connection(), Root()), nullptr), &std::free);
  return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}

// A left click on the middle of `target`, then `keys` (xdotool's names, as
// "ctrl+n"). xdotool's requests have been carried out by the server when it
// returns (it ends with a round trip), so what they send the program is on
// its way before anything the program sends the server afterwards. A window
// manager that takes a click first (to raise the window) holds the pointer
// until it has passed the click on: the pointer's move after the click is
// done only then, and this returns once it is.
inline void ClickThenKeys(const QWidget& target, const QStringList& keys = {}) {
  const QPoint at = target.mapToGlobal(target.rect().center());
  EXPECT_EQ(QApplication::widgetAt(at), &target) << "a click there would not reach its target";
  const QPoint after = at + QPoint(1, 0);
  QStringList arguments{"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1",
                        "mousemove", QString::number(after.x()), QString::number(after.y())};
  if (!keys.isEmpty()) arguments << "key" << keys;
  QProcess::execute("xdotool", arguments);
  EXPECT_TRUE(PollUntil([&] { return PointerAt() == after; })) << "the click was not passed on";
}

// Asks for `window` to come to the front with the keyboard's focus: through
// the window manager when there is one, else straight from the server.
inline void Activate(const QWidget& window, bool windowManager) {
  QProcess::execute("xdotool", {windowManager ? "windowactivate" : "windowfocus", QString::number(XWindow(window))});
}

// The start of an XInput 2 device event as the server sends it (the X
// server's xXIDeviceEvent): the toolkit takes the mouse's buttons this way.
struct XiDeviceEventStart {
  uint8_t type;
  uint8_t extension;
  uint16_t sequence;
  uint32_t length;
  uint16_t evtype;
  uint16_t deviceid;
  uint32_t time;
  uint32_t detail;
  uint32_t root;
  uint32_t event;
};
inline constexpr uint16_t kXiButtonPress = 4;

inline uint8_t XInputOpcode() {
  const char* name = "XInputExtension";
  const xcb_query_extension_cookie_t cookie =
      xcb_query_extension(Connection(), static_cast<uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
      xcb_query_extension_reply(Connection(), cookie, nullptr), &std::free);
  return reply && reply->present ? reply->major_opcode : 0;
}

// Sees the left button pressed in `window` and a key pressed there with Ctrl
// held, as the program reads them from the X server, before the toolkit
// handles them.
class InputWatch : public QAbstractNativeEventFilter {
 public:
  explicit InputWatch(xcb_window_t window) : window_(window), xinput_(XInputOpcode()) {
    qApp->installNativeEventFilter(this);
  }
  ~InputWatch() override { qApp->removeNativeEventFilter(this); }
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  bool clicked = false, ctrlKey = false;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS: {
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        if (key->event == window_ && (key->state & XCB_MOD_MASK_CONTROL) != 0) ctrlKey = true;
        break;
      }
      case XCB_BUTTON_PRESS: {
        const auto* button = static_cast<const xcb_button_press_event_t*>(message);
        if (button->event == window_ && button->detail == 1) clicked = true;
        break;
      }
      case XCB_GE_GENERIC: {
        XiDeviceEventStart device;
        std::memcpy(&device, message, sizeof device);
        if (device.extension == xinput_ && device.evtype == kXiButtonPress && device.event == window_ &&
            device.detail == 1)
          clicked = true;
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  const xcb_window_t window_;
  const uint8_t xinput_;
};

}  // namespace x_input
