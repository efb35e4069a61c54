// Construction, repaint hooks and the informational members of the control.
#include "sondarix/canvas/TTavmorCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/Dialogs.h"

TTavmorCanvas::TTavmorCanvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(400, 300);
  ViewWidth = 400;
  ViewHeight = 300;
}

TTavmorCanvas::~TTavmorCanvas() = default;

void TTavmorCanvas::SetNavigationSource(const NavigationSource* source) {
  Navigation = source;
  update();
}

void TTavmorCanvas::InvalidateView() { update(); }

void TTavmorCanvas::RepaintView() {
  if (isVisible())
    repaint();
  else
    update();
}

void TTavmorCanvas::SetScreenCursor(CanvasCursor cursor) {
  switch (cursor) {
    case CanvasCursor::Default: unsetCursor(); break;
    case CanvasCursor::Cross: setCursor(Qt::CrossCursor); break;
    case CanvasCursor::SizeAll: setCursor(Qt::SizeAllCursor); break;
  }
}

void TTavmorCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void TTavmorCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeView(width(), height());
}

int TTavmorCanvas::MetafileSave(const QString&, int) { return 0; }
int TTavmorCanvas::MetafileToClipboard() { return 0; }
void TTavmorCanvas::PrintView(int, const QString&, int) {}
int TTavmorCanvas::ViewDialogShow(int, int) { return 0; }

void TTavmorCanvas::AboutBox() {
  ShowMessage(QStringLiteral(
      "Sondarix map canvas\nLayers, shapes and the navigation overlays in survey grid coordinates."));
}
