#pragma once
// A window of the program with an edit and a button that counts its clicks,
// and the user's hand on it: what is typed and clicked either reaches the
// window at once, as QTest hands it over, or waits in the event queue, as the
// window system's input waits while the window thread is busy.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>

struct InputWindow {
  InputWindow() {
    edit->move(0, 0);
    button->move(0, 40);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    window.show();
  }
  // "abc" into the edit and a click on the button, at once.
  void Use() {
    QTest::keyClicks(edit, "abc");
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The same, queued: it reaches the program once the window thread is back
  // in an event loop.
  void QueueUse() {
    for (const char c : {'a', 'b', 'c'}) {
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        Queue(edit, new QKeyEvent(type, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c))));
    }
    const QPointF at = QRectF(button->rect()).center();
    Queue(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
    Queue(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
  }
  // Nothing typed or clicked has reached the window.
  bool Untouched() const { return edit->text().isEmpty() && clicks == 0; }
  // Exactly one use has.
  bool UsedOnce() const { return edit->text() == "abc" && clicks == 1; }

  QWidget window;
  QLineEdit* edit = new QLineEdit(&window);
  QPushButton* button = new QPushButton("Save", &window);
  int clicks = 0;

 private:
  // As the window system's events, not as the program's own.
  static void Queue(QWidget* target, QEvent* event) {
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::postEvent(target, event);
  }
};
