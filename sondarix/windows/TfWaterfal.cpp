#include "sondarix/windows/TfWaterfal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TNavset.h"

TfWaterfal* fWaterfal = nullptr;

namespace {

constexpr int kBorder = 6;

Qt::Edges EdgesOf(int code) {
  switch (code) {
    case 13: return Qt::TopEdge | Qt::LeftEdge;
    case 14: return Qt::TopEdge | Qt::RightEdge;
    case 16: return Qt::BottomEdge | Qt::LeftEdge;
    case 17: return Qt::BottomEdge | Qt::RightEdge;
    case 10: return Qt::LeftEdge;
    case 11: return Qt::RightEdge;
    case 12: return Qt::TopEdge;
    case 15: return Qt::BottomEdge;
    default: return {};
  }
}

Qt::CursorShape CursorOf(int code) {
  switch (code) {
    case 13: case 17: return Qt::SizeFDiagCursor;
    case 14: case 16: return Qt::SizeBDiagCursor;
    case 10: case 11: return Qt::SizeHorCursor;
    case 12: case 15: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

TfWaterfal::TfWaterfal(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("fWaterfal");
  setWindowTitle("Acoustic Waterfall");
  resize(388, 147);
  QFont designFont("Tahoma");
  designFont.setPointSize(8);
  setFont(designFont);
  setMouseTracking(true);
}

int TfWaterfal::EdgeHitCode(int x, int y, int width, int height) {
  const bool left = x < kBorder, right = x >= width - kBorder;
  const bool top = y < kBorder, bottom = y >= height - kBorder;
  if (top && left) return 13;
  if (top && right) return 14;
  if (bottom && left) return 16;
  if (bottom && right) return 17;
  if (left) return 10;
  if (right) return 11;
  if (top) return 12;
  if (bottom) return 15;
  return 0;
}

void TfWaterfal::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TfWaterfal::FormShow() {
  try {
    const IniFile ini(Paths::IniPath());
    DataWidth = ini.ReadInteger("ECHOGRAM", "DataWidth", 50);
    Interval = ini.ReadInteger("ECHOGRAM", "Interval", 100);
    // An interval of 0 or less would make the echogram timer spin.
    if (FNav && FNav->tEchogram && Interval > 0) FNav->tEchogram->setInterval(Interval);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(ControlColor(Navset, "fcadColor", clWhite)));
    setPalette(colours);
    setAutoFillBackground(true);
    RestoreFormPosition(this, 1);
  } catch (const std::exception&) {
    // The window shows with what it has.
  }
}

void TfWaterfal::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  QWidget::closeEvent(event);
}

void TfWaterfal::FormCloseQuery() {
  IniFile ini(Paths::IniPath());
  ini.WriteInteger("ECHOGRAM", "DataWidth", DataWidth);
  ini.WriteInteger("ECHOGRAM", "Interval", Interval);
  SaveFormPosition(this);
}

void TfWaterfal::paintEvent(QPaintEvent*) {
  if (Picture.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, Picture);
}

void TfWaterfal::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  const int code = EdgeHitCode(p.x(), p.y(), width(), height());
  if (code == 0) {
    Moving = true;
    GrabX = p.x();
    GrabY = p.y();
  } else if (windowHandle()) {
    windowHandle()->startSystemResize(EdgesOf(code));
  }
}

void TfWaterfal::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (Moving) {
    move(x() + p.x() - GrabX, y() + p.y() - GrabY);
    return;
  }
  setCursor(CursorOf(EdgeHitCode(p.x(), p.y(), width(), height())));
}

void TfWaterfal::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Moving) return;
  Moving = false;
  SaveFormPosition(this);
}
