#include "sondarix/survey/EchogramPicture.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/widgets/Colors.h"

namespace {

constexpr TColor kBackground = 0xFFF8F0;
constexpr TColor kWater = 0xFFB464;
constexpr TColor kBottomLine = 255;
constexpr TColor kProfile = 0;
constexpr TColor kGrid = 0x808080;
constexpr TColor kDepthBox = 0xFFFF;

QPen Pen(TColor color, int width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  pen.setStyle(style);
  return pen;
}

QFont BoldFont(int points) {
  QFont font;
  font.setPointSize(points);
  font.setBold(true);
  return font;
}

}  // namespace

int ClampEchogramSampleCount(int sampleCount) { return std::clamp(sampleCount, 1, kEchogramCapacity); }

double EchogramGridStep(double range) {
  const double rough = range / 4;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  const double q = rough / magnitude;
  if (q <= 1) return magnitude;
  if (q <= 2) return magnitude * 2;
  if (q <= 2.5) return magnitude * 2.5;
  if (q <= 5) return magnitude * 5;
  return magnitude * 10;
}

int EchogramGridDecimals(double step) {
  if (step < 0.1) return 2;
  if (step < 1) return 1;
  return 0;
}

void EchogramHistory::Push(double depth, int sampleCount) {
  const int n = ClampEchogramSampleCount(sampleCount);
  for (int j = 0; j + 1 < n; ++j) depths_[static_cast<size_t>(j)] = depths_[static_cast<size_t>(j + 1)];
  depths_[static_cast<size_t>(n - 1)] = depth;
}

EchogramScale EchogramHistory::Scale(int sampleCount, double defaultTop, double defaultBottom) const {
  const int n = ClampEchogramSampleCount(sampleCount);
  int count = 0;
  double minimum = 0, maximum = 0;
  for (int j = 0; j < n; ++j) {
    const double d = depths_[static_cast<size_t>(j)];
    if (!(d > 0)) continue;
    minimum = count == 0 ? d : std::min(minimum, d);
    maximum = count == 0 ? d : std::max(maximum, d);
    ++count;
  }
  EchogramScale scale;
  if (count > 3 && maximum > minimum) {
    const double margin = std::max(0.1 * (maximum - minimum), 0.3);
    scale.top = std::max(minimum - margin, 0.0);
    scale.bottom = maximum + margin;
  } else {
    scale.top = defaultTop;
    scale.bottom = defaultBottom;
  }
  scale.range = scale.bottom - scale.top;
  if (!(scale.range > 0)) scale.range = 1;
  return scale;
}

void EchogramHistory::Draw(QPainter& painter, int width, int height, int sampleCount,
                           double defaultTop, double defaultBottom) {
  const int n = ClampEchogramSampleCount(sampleCount);
  const int W = width, H = height;
  const EchogramScale scale = Scale(n, defaultTop, defaultBottom);
  for (int j = 0; j < n; ++j) {
    const double d = depths_[static_cast<size_t>(j)];
    rows_[static_cast<size_t>(j)] = d > 0 ? std::trunc((d - scale.top) * H / scale.range) : 0;
  }

  painter.fillRect(QRect(0, 0, W, H), ToQColor(kBackground));
  const double c = std::max(static_cast<double>(W) / n, 1.0);

  for (int j = 0; j < n; ++j) {
    if (!(depths_[static_cast<size_t>(j)] > 0)) continue;
    const int x0 = static_cast<int>(std::trunc(j * c));
    const int x1 = static_cast<int>(std::trunc((j + 1) * c));
    const int y = static_cast<int>(std::clamp(rows_[static_cast<size_t>(j)], 0.0, static_cast<double>(H)));
    painter.fillRect(QRect(QPoint(x0, 0), QPoint(x1 - 1, y - 1)), ToQColor(kWater));
    painter.setPen(Pen(kBottomLine, 3));
    painter.drawLine(x0, y, x1, y);
  }

  painter.setPen(Pen(kProfile, 2));
  for (int k = 1; k < n; ++k) {
    if (!(depths_[static_cast<size_t>(k - 1)] > 0) || !(depths_[static_cast<size_t>(k)] > 0)) continue;
    painter.drawLine(static_cast<int>(std::trunc((k - 0.5) * c)),
                     static_cast<int>(rows_[static_cast<size_t>(k - 1)]),
                     static_cast<int>(std::trunc((k + 0.5) * c)),
                     static_cast<int>(rows_[static_cast<size_t>(k)]));
  }

  const double step = EchogramGridStep(scale.range);
  const int decimals = EchogramGridDecimals(step);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(BoldFont(9));
  for (double v = std::ceil(scale.top / step) * step; v <= scale.bottom; v += step) {
    const int y = static_cast<int>(std::trunc((v - scale.top) * H / scale.range));
    if (y < 0 || y > H) continue;
    painter.setPen(Pen(kGrid, 1, Qt::DotLine));
    painter.drawLine(0, y, W, y);
    painter.setPen(ToQColor(clBlack));
    const QString label = QString::fromStdString(FloatToStrF(v, ffFixed, 15, decimals) + "m");
    painter.drawText(3, y + 2 + painter.fontMetrics().ascent(), label);
  }

  const double current = depths_[static_cast<size_t>(n - 1)];
  if (current > 0) {
    const int y = static_cast<int>(rows_[static_cast<size_t>(n - 1)]);
    if (5 < y && y < H - 30) {
      painter.setPen(Pen(kProfile, 1));
      painter.drawLine(W - 40, y, W - 40, H - 28);
    }
    painter.fillRect(QRect(QPoint(W - 78, H - 26), QPoint(W - 3, H - 3)), ToQColor(kDepthBox));
    painter.setFont(BoldFont(12));
    painter.setPen(ToQColor(clBlack));
    painter.drawText(W - 75, H - 24 + painter.fontMetrics().ascent(),
                     QString::fromStdString(FloatToStrF(current, ffFixed, 15, 1) + "m"));
  }
}
