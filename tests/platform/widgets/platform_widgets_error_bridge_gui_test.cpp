// The error bridge: what escapes an event handler reaches the user as one
// error dialog, and a silent abort reaches nobody.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <stdexcept>

#include "platform/NumberText.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/ScriptedDialogs.h"

namespace {

// A receiver whose event handler runs the test's action.
class ThrowingObject : public QObject {
 public:
  std::function<void()> action;
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      action();
      return true;
    }
    return QObject::event(event);
  }
};

// Delivers one event through the application object, as the event loop does.
bool Deliver(QObject* receiver, QEvent* event) { return QCoreApplication::sendEvent(receiver, event); }

TEST(ErrorBridge, AnExceptionFromAHandlerShowsOneErrorDialog) {
  const struct {
    std::function<void()> thrower;
    const char* shown;
  } cases[] = {
      {[] { throw std::runtime_error("Cannot open file"); }, "Cannot open file."},
      {[] { throw ConversionError("'12,5' is not a valid floating point value"); },
       "'12,5' is not a valid floating point value."},
      {[] { throw std::runtime_error("Already ends."); }, "Already ends."},
      {[] { throw std::runtime_error("Stop!"); }, "Stop!"},
      {[] { throw std::runtime_error("Port (COM3)"); }, "Port (COM3)"},
      {[] { throw 42; }, "Unknown exception."},
  };
  QCoreApplication::setApplicationName("Sondarix");
  for (const auto& c : cases) {
    ScopedScriptedDialogs dialogs;
    ThrowingObject receiver;
    receiver.action = c.thrower;
    QEvent event(QEvent::User);
    EXPECT_FALSE(Deliver(&receiver, &event));
    ASSERT_EQ(dialogs->MessageCount(), 1) << c.shown;
    const DialogCall& call = dialogs->Calls().front();
    EXPECT_EQ(call.kind, DialogCall::kErrorBox);
    EXPECT_EQ(call.text.toStdString(), c.shown);
    EXPECT_EQ(call.caption, QCoreApplication::applicationName());
    EXPECT_EQ(call.buttons, mbOK);
  }
}

TEST(ErrorBridge, SilentAbortShowsNothing) {
  ScopedScriptedDialogs dialogs;
  ThrowingObject receiver;
  receiver.action = [] { throw SilentAbort(); };
  QEvent event(QEvent::User);
  EXPECT_FALSE(Deliver(&receiver, &event));
  EXPECT_EQ(dialogs->MessageCount(), 0);
}

TEST(ErrorBridge, AHandlerThatReturnsNormallyShowsNothing) {
  ScopedScriptedDialogs dialogs;
  ThrowingObject receiver;
  int runs = 0;
  receiver.action = [&] { ++runs; };
  QEvent event(QEvent::User);
  EXPECT_TRUE(Deliver(&receiver, &event));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dialogs->MessageCount(), 0);
}

TEST(ErrorBridge, AnExceptionFromATimerSlotIsShownAfterTheSlotReturned) {
  ScopedScriptedDialogs dialogs;
  QTimer timer;
  int calls = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++calls;
    throw std::runtime_error("tMapTimer failed");
  });
  timer.start(60000);
  QTimerEvent tick(timer.timerId());
  Deliver(&timer, &tick);
  EXPECT_EQ(calls, 1);
  // Not inside the timer's event: a dialog there would hold the timer.
  EXPECT_EQ(dialogs->MessageCount(), 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs->MessageCount(), 1);
  EXPECT_EQ(dialogs->Calls().front().text, "tMapTimer failed.");
  // The application goes on: the next tick is delivered normally.
  Deliver(&timer, &tick);
  EXPECT_EQ(calls, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs->MessageCount(), 2);
}

// An error dialog that stays open while the event loop runs, as a modal one does.
class HeldOpenDialogs : public ScriptedDialogs {
 public:
  std::function<void()> whileOpen;
  int open = 0;
  int mostOpen = 0;
  void ErrorBox(const QString& text, const QString& caption) override {
    ScriptedDialogs::ErrorBox(text, caption);
    mostOpen = std::max(mostOpen, ++open);
    if (auto action = std::exchange(whileOpen, nullptr)) action();
    --open;
  }
};

TEST(ErrorBridge, TimerErrorsAreShownOneDialogAtATimeInTheirOrder) {
  auto dialogs = std::make_shared<HeldOpenDialogs>();
  SetDialogProvider(dialogs);
  QTimer first, second;
  QObject::connect(&first, &QTimer::timeout, [] { throw std::runtime_error("Echosounder failed"); });
  int secondTicks = 0;
  QObject::connect(&second, &QTimer::timeout, [&] {
    ++secondTicks;
    throw ConversionError("Central Meridian: '' is not a valid floating point value");
  });
  first.start(60000);
  second.start(60000);
  QTimerEvent firstTick(first.timerId()), secondTick(second.timerId());
  dialogs->whileOpen = [&] {
    // While the first dialog is open the other timer goes on, twice.
    Deliver(&second, &secondTick);
    Deliver(&second, &secondTick);
    QCoreApplication::processEvents();
  };
  Deliver(&first, &firstTick);
  QCoreApplication::processEvents();
  SetDialogProvider(nullptr);
  EXPECT_EQ(secondTicks, 2);
  EXPECT_EQ(dialogs->mostOpen, 1);
  ASSERT_EQ(dialogs->MessageCount(), 2);  // the waiting message is not queued twice
  EXPECT_EQ(dialogs->Calls()[0].text, "Echosounder failed.");
  EXPECT_EQ(dialogs->Calls()[1].text, "Central Meridian: '' is not a valid floating point value.");
}

}  // namespace
