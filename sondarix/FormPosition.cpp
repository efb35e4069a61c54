#include "sondarix/FormPosition.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/ClearPlace.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"

namespace {

int WindowStateNumber(const QWidget* form) {
  if (form->isMaximized()) return 2;
  if (form->isMinimized()) return 1;
  return 0;
}

QSize PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize(0, 0);
}

// The screen whose usable area lies nearest to `point`.
const QScreen* NearestScreen(QPoint point) {
  const QScreen* nearest = nullptr;
  qint64 nearestDistance = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const qint64 dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const qint64 dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    if (!nearest || dx * dx + dy * dy < nearestDistance) {
      nearest = screen;
      nearestDistance = dx * dx + dy * dy;
    }
  }
  return nearest;
}

// A title bar that lies on no screen's usable area cannot be taken hold of:
// such a corner is brought onto the nearest screen.
QPoint WithTitleBarOnScreen(const QWidget* form, QPoint corner) {
  const QRect frame = form->frameGeometry();
  // Before the window system has framed the window its title bar's height is
  // unknown: its top row stands for it.
  const int titleHeight = std::max(form->geometry().top() - frame.top(), 1);
  const QRect titleBar(corner, QSize(frame.width(), titleHeight));
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(titleBar)) return corner;
  const QScreen* screen = NearestScreen(corner);
  if (!screen) return corner;
  const QRect area = screen->availableGeometry();
  return {std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
          std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - titleHeight))};
}

// move() places a window's frame only once the window system has framed it;
// before that it places the client area, and a window manager then puts the
// title bar above that point. The native window is told it is the frame's.
void PlaceFrame(QWidget* form, QPoint corner) {
  form->move(corner);
  if (QWindow* window = form->windowHandle()) {
    // A window being shown has just been fitted to its layout, which its
    // native window learns only after the show event.
    window->resize(form->size());
    window->setFramePosition(corner);
  }
}

// Where the stored position puts the window's frame.
QPoint StoredCorner(const IniFile& ini, const QWidget* form) {
  const std::string section = form->objectName().toStdString();
  int left = ini.ReadInteger(section, "Left", 0);
  int top = ini.ReadInteger(section, "Top", 0);
  const QSize screen = PrimaryScreenSize();
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left >= screen.width()) left = 0;
  if (top >= screen.height()) top = 0;
  return WithTitleBarOnScreen(form, {left, top});
}

// The window's frame, title bar and borders included. Before the window
// manager has framed a window that will have a frame, the frame it will have
// is not known: a title bar's height and a border's width stand for it.
QRect FrameToBe(const QWidget* form) {
  const QRect frame = form->frameGeometry();
  if (frame != form->geometry() || form->windowFlags().testFlag(Qt::FramelessWindowHint)) return frame;
  const int border = form->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return frame.adjusted(0, 0, 2 * border, form->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
}

// Where the main window, its menu and tool bars and its map are on the
// screen, or will be once the window is shown at its present place.
MainWindowArea AreaOnScreen(const TFNav& main) {
  // Before the window manager has framed the window, its client area is
  // taken to begin at the frame's corner, and the bars' rows are stretched,
  // and the map moved, by the left border and the title bar that will push
  // them aside.
  MainWindowArea area;
  area.frame = FrameToBe(&main);
  const int border = (area.frame.width() - main.frameGeometry().width()) / 2;
  const QPoint unframed(border, area.frame.height() - main.frameGeometry().height() - border);
  const QPoint client = main.geometry().topLeft();
  for (const QWidget* bar :
       std::initializer_list<const QWidget*>{main.MainMenu1, main.tRealtime, main.tDraw, main.tShape})
    if (bar && !bar->isHidden())
      area.bars.push_back(QRect(client + bar->mapTo(&main, QPoint(0, 0)), bar->size())
                              .adjusted(0, 0, unframed.x(), unframed.y()));
  area.map = QRect(client + main.fcad->mapTo(&main, unframed), main.fcad->size());
  area.screen = main.screen()->availableGeometry();
  return area;
}

// The corner moved clear of the main window's bars, once the main window is
// on the screen; the program's other windows there are kept clear of too
// where there is room.
QPoint ClearOfMainWindowBars(const QWidget* form, QPoint corner) {
  if (!FNav || form == FNav || !FNav->isVisible()) return corner;
  std::vector<QRect> others;
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window != form && window != FNav && window->isVisible()) others.push_back(FrameToBe(window));
  return ClearPlace(QRect(corner, FrameToBe(form).size()), AreaOnScreen(*FNav), others);
}

}  // namespace

void SaveFormPosition(QWidget* form) {
  IniFile ini(Paths::IniPath());
  const std::string section = form->objectName().toStdString();
  const QPoint corner = form->frameGeometry().topLeft();
  ini.WriteInteger(section, "WindowState", WindowStateNumber(form));
  ini.WriteInteger(section, "Left", corner.x());
  ini.WriteInteger(section, "Top", corner.y());
  ini.WriteInteger(section, "Width", form->width());
  ini.WriteInteger(section, "Height", form->height());
}

void RestoreFormPosition(QWidget* form, uint8_t withSize) {
  const IniFile ini(Paths::IniPath());
  const std::string section = form->objectName().toStdString();
  if (ini.ReadInteger(section, "WindowState", 0) == 2) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return;
  }
  if (withSize == 1) {
    const int width = ini.ReadInteger(section, "Width", form->width());
    const int height = ini.ReadInteger(section, "Height", form->height());
    form->resize(width, height);
  }
  PlaceFrame(form, ClearOfMainWindowBars(form, StoredCorner(ini, form)));
}
