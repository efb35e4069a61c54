// Navigation overlays drawn over the back bitmap at every paint: distance
// measure, depth and event labels, current depth and speed, position status.
#include <QFontMetrics>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/canvas/model/OverlayTexts.h"
#include "platform/PixelMath.h"
#include "sondarix/canvas/model/TKPainter.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void UseFont(TKPainter& canvas, const QString& name, int size, bool bold, TColor color) {
  canvas.Font = TKPainter::FontState{};
  canvas.Font.Name = name;
  canvas.Font.Size = size;
  canvas.Font.Bold = bold;
  canvas.Font.Color = color;
}

// Where a label at world (x, y) lands in the client area; false when it is
// too far off-screen for any of it to show.
bool LabelOnScreen(const CanvasModel& model, double x, double y, int& px, int& py) {
  model.WorldToScreen(x, y, px, py);
  return px >= -50 && px <= model.ViewWidth + 50 && py >= -20 && py <= model.ViewHeight + 20;
}

QFont StatusFont() {
  QFont font(QStringLiteral("Consolas"));
  font.setPixelSize(FontPixelSize(12));
  font.setBold(true);
  return font;
}

}  // namespace

void TTavmorCanvas::DrawDistanceOverlay(TKPainter& canvas) {
  if (!Measuring) return;
  int sx, sy, ex, ey;
  WorldToScreen(MeasureStartX, MeasureStartY, sx, sy);
  WorldToScreen(MeasureEndX, MeasureEndY, ex, ey);
  const double dx = static_cast<double>(ex) - sx, dy = static_cast<double>(ey) - sy;
  if (dx * dx + dy * dy < 4) return;
  const int r = TruncPixel(std::sqrt(dx * dx + dy * dy));
  canvas.Pen = TKPainter::PenState{clRed, 1, psSolid, pmCopy};
  canvas.Brush.Style = bsClear;
  if (r > 2) canvas.Ellipse(sx - r, sy - r, sx + r, sy + r);
  canvas.Brush = TKPainter::BrushState{clRed, bsSolid};
  canvas.Ellipse(sx - 3, sy - 3, sx + 3, sy + 3);
  canvas.Pen.Color = clBlue;
  canvas.MoveTo(sx, sy);
  canvas.LineTo(ex, ey);
  canvas.MoveTo(ex - 8, ey);
  canvas.LineTo(ex + 8, ey);
  canvas.MoveTo(ex, ey - 8);
  canvas.LineTo(ex, ey + 8);

  // Labels in a fixed face, so they do not depend on what was drawn before.
  UseFont(canvas, QStringLiteral("Arial"), 11, true, clBlack);
  const QString text1 = Text(FloatToStrF(MeasureDistance, ffFixed, 10, 2) + " m");
  const QString text2 = Text(FloatToStrF(MeasureBearing, ffFixed, 10, 1)) + QChar(0x00B0);
  const int w1 = canvas.TextWidth(text1), w2 = canvas.TextWidth(text2);
  const int w = std::max(w1, w2), h = canvas.TextHeight(text1);
  const int mx = sx + TruncPixel(dx) / 2, ty = sy + TruncPixel(dy) / 2 - 30;
  canvas.Brush = TKPainter::BrushState{clYellow, bsSolid};
  canvas.Pen = TKPainter::PenState{clBlack, 1, psSolid, pmCopy};
  canvas.Rectangle(mx - w / 2 - 8, ty - 2, mx + w / 2 + 8, ty + 2 * h + 6);
  canvas.Brush.Style = bsClear;
  canvas.TextOut(mx - w1 / 2, ty, text1);
  canvas.Font.Color = clNavy;
  canvas.TextOut(mx - w2 / 2, ty + h + 2, text2);
  canvas.Font.Bold = false;
}

void TTavmorCanvas::DrawDepthLabelsOverlay(TKPainter& canvas) {
  if (!DepthLabelShow || DepthLabels.empty()) return;
  UseFont(canvas, DepthLabelFontName, DepthLabelFontSize, false, DepthLabelColor);
  canvas.Brush.Style = bsClear;
  const QString font = DepthLabelFontName + QLatin1Char('|') + QString::number(DepthLabelFontSize);
  if (font != DepthLabelTextsFont || DepthLabelTexts.size() > 20000) {
    DepthLabelTexts.clear();
    DepthLabelTextsFont = font;
  }
  int th = -1;
  for (const DepthLabel& label : DepthLabels) {
    int px, py;
    if (!LabelOnScreen(*this, label.X, label.Y, px, py)) continue;
    const QString text = QString::fromStdString(FloatToStrF(label.Depth, ffFixed, 10, 1));
    auto [it, added] = DepthLabelTexts.try_emplace(text);
    if (added) it->second = PreparedLabel{canvas.PrepareText(text), canvas.TextWidth(text)};
    if (th < 0) th = canvas.TextHeight(text);
    canvas.TextOut(px - it->second.Width / 2, py - th / 2, it->second.Text);
  }
}

void TTavmorCanvas::DrawEventLabelsOverlay(TKPainter& canvas) {
  if (EventLabels.empty()) return;
  UseFont(canvas, QStringLiteral("Arial"), DisplaySettings.EventLabelFontSize, true,
          DisplaySettings.EventLabelColor);
  canvas.Brush.Style = bsClear;
  for (const EventLabel& label : EventLabels) {
    int px, py;
    if (!LabelOnScreen(*this, label.X, label.Y, px, py)) continue;
    const QString text = Text(IntToStr(label.Number));
    canvas.TextOut(px - canvas.TextWidth(text) / 2, py - canvas.TextHeight(text) / 2, text);
  }
}

void TTavmorCanvas::DrawCurrentDepthOverlay(TKPainter& canvas) {
  DepthBoxDrawn = QRect();
  if (!ShowCurrentDepth && !ShowCurrentSpeed) return;
  const DepthBoxTexts texts =
      CurrentDepthTexts(CurrentDepthHi, CurrentDepthLo, ShowCurrentDepth, CurrentSpeed, ShowCurrentSpeed);
  const QString &large = texts.Large, &small = texts.Small, &speed = texts.Speed, &unit = texts.Unit;
  if (large.isEmpty() && speed.isEmpty()) return;

  const QString face = QStringLiteral("Arial Black");
  const int big = DisplaySettings.OverlayFontSize;
  auto widthAt = [&](const QString& text, int size) {
    if (text.isEmpty()) return 0;
    UseFont(canvas, face, size, true, clBlack);
    return canvas.TextWidth(text);
  };
  const int wLarge = widthAt(large, big), wSmall = widthAt(small, 10);
  const int wSpeed = widthAt(speed, big), wUnit = widthAt(unit, 10);
  const int tw = wLarge + wSmall + wSpeed + wUnit;
  UseFont(canvas, face, big, true, clBlack);
  const int th = canvas.TextHeight(QStringLiteral("0"));
  int x = 10, y = ViewHeight - th - 10;
  switch (DepthSpeedDisplayMode) {
    case 1: x = ViewWidth - tw - 10; break;
    case 2: x = ViewWidth - tw - 10, y = 10; break;
    case 3: y = 10; break;
    default: break;
  }
  canvas.Brush = TKPainter::BrushState{clWhite, bsSolid};
  canvas.Pen = TKPainter::PenState{clBlack, 1, psSolid, pmCopy};
  canvas.RoundRect(x - 6, y - 6, x + tw + 6, y + th + 6, 6, 6);
  DepthBoxDrawn = QRect(QPoint(x - 6, y - 6), QPoint(x + tw + 6, y + th + 6));
  canvas.Brush.Style = bsClear;
  auto write = [&](const QString& text, int size, TColor color, int w) {
    if (text.isEmpty()) return;
    UseFont(canvas, face, size, true, color);
    canvas.TextOut(x, y, text);
    x += w;
  };
  write(large, big, DisplaySettings.OverlayDepthColor, wLarge);
  write(small, 10, DisplaySettings.OverlayDepthColor, wSmall);
  write(speed, big, DisplaySettings.OverlaySpeedColor, wSpeed);
  write(unit, 10, DisplaySettings.OverlaySpeedColor, wUnit);
}

void TTavmorCanvas::DrawCurrentSpeedOverlay(TKPainter&) {
  // The speed is part of the depth box.
}

QString TTavmorCanvas::GGAOverlayText() const {
  if (!Navigation) return QString();
  if (Navigation->NoValidPosition()) return QStringLiteral("NO VALID POSITION RECEIVED");
  return QString::fromStdString(Cp1254ToUtf8(Navigation->GGAStatusText()));
}

void TTavmorCanvas::GGAOverlayBox(const QString& text, int& x, int& y, int& tw, int& th) const {
  const QFontMetrics fm(StatusFont());
  tw = fm.horizontalAdvance(text);
  th = fm.height();
  x = 8, y = 8;
  switch (GGAOverlayPosition) {
    case 1: x = ViewWidth - tw - 8; break;
    case 2: x = ViewWidth - tw - 8, y = ViewHeight - th - 10; break;
    case 3: y = ViewHeight - th - 10; break;
    default: break;
  }
}

void TTavmorCanvas::DrawGGAOverlay(TKPainter& canvas) {
  StatusBoxDrawn = QRect();
  const QString text = GGAOverlayText();
  if (text.isEmpty()) return;
  int x, y, tw, th;
  GGAOverlayBox(text, x, y, tw, th);
  TColor c = clYellow;
  if (Navigation->NoValidPosition()) {
    c = clRed;
  } else {
    switch (Navigation->GGAFixQuality()) {
      case 0:
      case 1: c = clRed; break;
      case 2: c = clAqua; break;
      case 4:
      case 7: c = clLime; break;
      default: c = clYellow; break;
    }
  }
  UseFont(canvas, QStringLiteral("Consolas"), 12, true, c == clRed ? clWhite : clBlack);
  canvas.Brush = TKPainter::BrushState{c, bsSolid};
  canvas.Pen = TKPainter::PenState{c, 1, psSolid, pmCopy};
  canvas.RoundRect(x - 6, y - 6, x + tw + 6, y + th + 6, 6, 6);
  StatusBoxDrawn = QRect(QPoint(x - 6, y - 6), QPoint(x + tw + 6, y + th + 6));
  canvas.Brush.Style = bsClear;
  const int at = static_cast<int>(text.indexOf(QStringLiteral("THdg:")));
  if (at >= 0 && !HeadingValid) {
    const QString before = text.left(at), rest = text.mid(at);
    canvas.TextOut(x, y, before);
    const int lw = canvas.TextWidth(before), rw = canvas.TextWidth(rest);
    canvas.Brush = TKPainter::BrushState{clRed, bsSolid};
    canvas.FillRect(x + lw - 2, y - 2, x + lw + rw + 2, y + th + 2);
    canvas.Brush.Style = bsClear;
    const TColor saved = canvas.Font.Color;
    canvas.Font.Color = clWhite;
    canvas.TextOut(x + lw, y, rest);
    canvas.Font.Color = saved;
  } else {
    canvas.TextOut(x, y, text);
  }
}

bool TTavmorCanvas::IsPointInGGAOverlay(int X, int Y) {
  const QString text = GGAOverlayText();
  if (text.isEmpty()) return false;
  int x, y, tw, th;
  GGAOverlayBox(text, x, y, tw, th);
  return x - 6 <= X && X <= x + tw + 6 && y - 6 <= Y && Y <= y + th + 6;
}
