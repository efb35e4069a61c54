#include "geodarix/files/CadPreview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "platform/PixelMath.h"

namespace {

// A grid axis draws at most this many lines, so a degenerate step (zero,
// non-finite, or too small to move a huge coordinate) cannot loop for ever.
constexpr int kMaxGridLines = 1000;

double GridStep(double span) {
  double step = std::pow(10.0, std::floor(std::log10(span / 5)));
  if (span / step > 8) step *= 2;
  return step;
}

double NumberOrZero(const std::string& text) {
  double value = 0;
  return TryStrToFloat(text, value) ? value : 0;
}

const QColor kGridColor(232, 232, 232);
const QColor kLabelColor(128, 128, 128);

}  // namespace

int CadView::Column(double x) const { return TruncPixel(width / 2 + (x - cx) * scale); }
int CadView::Row(double y) const { return TruncPixel(height / 2 - (y - cy) * scale); }

CadView ComputeCadView(const CadGeometryLists& model, int width, int height) {
  double dx = model.CadMaxX - model.CadMinX;
  double dy = model.CadMaxY - model.CadMinY;
  if (dx < 0.001) dx = 1;
  if (dy < 0.001) dy = 1;
  const double sx = (width - 40) / (dx + 2 * 0.1 * dx);
  const double sy = (height - 40) / (dy + 2 * 0.1 * dy);
  return {std::min(sx, sy) * model.CadZoom, (model.CadMinX + model.CadMaxX) / 2 + model.CadPanX,
          (model.CadMinY + model.CadMaxY) / 2 + model.CadPanY, width, height};
}

void DrawCadGrid(const CadGeometryLists& model, QPainter& canvas, int width, int height) {
  canvas.setPen(QPen(kGridColor, 0, Qt::DotLine));
  if (model.Count() == 0) {
    for (int x = 0; x < width; x += 50) canvas.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 50) canvas.drawLine(0, y, width, y);
    return;
  }
  const CadView view = ComputeCadView(model, width, height);
  QFont font("MS Sans Serif");
  font.setPointSize(7);
  canvas.setFont(font);
  const QFontMetrics metrics(font);
  const auto label = [](double value) { return QString::fromStdString(FixedPointText(std::round(value), 0)); };
  // Labels are drawn on the white brush, over the grid lines beneath them.
  canvas.setBackgroundMode(Qt::OpaqueMode);
  canvas.setBackground(Qt::white);

  // One axis: lines at multiples of the step across the visible span, each
  // with its label; `draw` gets the line's pixel and its label.
  const auto axis = [&](int pixels, double centre, const auto& pixelOf, const auto& draw) {
    const double half = pixels / (2 * view.scale);
    const double step = GridStep(pixels / view.scale);
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(centre)) return;
    const double first = std::floor((centre - half) / step) * step;
    for (int k = 0; k < kMaxGridLines; ++k) {
      const double value = first + k * step;
      if (!(value <= centre + half)) break;
      const int at = pixelOf(value);
      if (at < 0 || at >= pixels) continue;
      canvas.setPen(QPen(kGridColor, 0, Qt::DotLine));
      draw(at, label(value));
    }
  };
  axis(width, view.cx, [&](double x) { return view.Column(x); }, [&](int c, const QString& text) {
    canvas.drawLine(c, 0, c, height);
    canvas.setPen(kLabelColor);
    canvas.drawText(c - metrics.horizontalAdvance(text) / 2, height - 15 + metrics.ascent(), text);
  });
  axis(height, view.cy, [&](double y) { return view.Row(y); }, [&](int r, const QString& text) {
    canvas.drawLine(0, r, width, r);
    canvas.setPen(kLabelColor);
    canvas.drawText(2, r - metrics.height() / 2 + metrics.ascent(), text);
  });
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.setPen(QPen(kLabelColor, 0, Qt::SolidLine));
  const QPoint frame[] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}};
  canvas.drawPolyline(frame, 5);
}

void DrawCadEntities(const CadGeometryLists& model, QPainter& canvas, int width, int height) {
  if (model.Count() == 0) return;
  const CadView view = ComputeCadView(model, width, height);
  int lastFeature = -1;
  QPoint penAt;
  int penWidth = 1;  // a point is drawn with the width the last line left
  for (size_t i = 0; i < model.Count(); ++i) {
    const QPoint at(view.Column(NumberOrZero(model.CadX[i])), view.Row(NumberOrZero(model.CadY[i])));
    const std::string& type = model.CadType[i];
    if (type == "POINT") {
      canvas.setPen(QPen(Qt::red, penWidth));
      canvas.setBrush(Qt::red);
      canvas.drawEllipse(QRectF(at.x() - 3, at.y() - 3, 6, 6));
      canvas.setBrush(Qt::NoBrush);
      continue;
    }
    if (type != "LINE" && type != "POLYGON") continue;
    penWidth = 2;
    canvas.setPen(QPen(type == "LINE" ? QColor(0, 0, 255) : QColor(0, 128, 0), penWidth));
    const int feature = StrToIntDef(model.CadFeatureId[i], -1);
    if (feature == lastFeature) canvas.drawLine(penAt, at);
    lastFeature = feature;
    penAt = at;
  }
  canvas.setPen(QPen(Qt::black, 1));
}

void ZoomCadView(CadGeometryLists& model, int wheelDelta) {
  model.CadZoom = wheelDelta > 0 ? model.CadZoom * 1.2 : model.CadZoom / 1.2;
  model.CadZoom = std::clamp(model.CadZoom, 0.1, 100.0);
}

bool PressCadMiddle(CadGeometryLists& model, int x, int y, uint32_t now) {
  if (now - model.CadLastMiddleTick >= 500) {
    model.CadLastMiddleTick = now;
    model.CadPanning = true;
    model.CadLastMouseX = x;
    model.CadLastMouseY = y;
    return true;
  }
  model.ResetView();
  model.CadLastMiddleTick = 0;
  return false;
}

void DragCadView(CadGeometryLists& model, int x, int y, int width, int height) {
  const double scale = ComputeCadView(model, width, height).scale;
  if (!(scale > 0) || !std::isfinite(scale)) return;
  model.CadPanX -= (x - model.CadLastMouseX) / scale;
  model.CadPanY += (y - model.CadLastMouseY) / scale;
  model.CadLastMouseX = x;
  model.CadLastMouseY = y;
}
