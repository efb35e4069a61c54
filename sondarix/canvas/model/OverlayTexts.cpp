#include "sondarix/canvas/model/OverlayTexts.h"

#include <cmath>
#include <string>

#include "platform/NumberText.h"

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

namespace {

// The decimals that write a multiple of `step` exactly (a step of 0.0005 needs
// four), at least `least` and at most the 15 that a double holds.
int DecimalsOf(double step, int least) {
  int decimals = least;
  while (decimals < 15) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) break;
    ++decimals;
  }
  return decimals;
}

}  // namespace

QString GridLabel(double value, double step) {
  if (step >= 1) return Text(FormatFloat("0.#", value));
  // Neighbouring lines keep distinct labels however small the step.
  return Text(FormatFloat("0." + std::string(static_cast<size_t>(DecimalsOf(step, 3)), '#'), value));
}

QString ScaleBarLabel(double length) {
  if (length >= 1000) return Text(FloatToStrF(length / 1000, ffFixed, 10, 1) + " km");
  if (length >= 1) return Text(FloatToStrF(length, ffFixed, 10, 0) + " m");
  if (length >= 0.01) return Text(FloatToStrF(length * 100, ffFixed, 10, 0) + " cm");
  // Below a centimetre in millimetres, with the decimals a tenth or a
  // hundredth of a millimetre needs, so a short bar never reads "0".
  const double mm = length * 1000;
  return Text(FloatToStrF(mm, ffFixed, 10, mm >= 1 ? 0 : DecimalsOf(mm, 0)) + " mm");
}

DepthBoxTexts CurrentDepthTexts(double depthHi, double depthLo, bool showDepth, double speed,
                                bool showSpeed) {
  DepthBoxTexts t;
  if (showDepth) {
    if (depthHi > 0) {
      const QString s = Text(FloatToStrF(depthHi, ffFixed, 10, 2));
      t.Large = s.chopped(1);
      t.Small = s.right(1) + QLatin1Char('m');
    } else {
      t.Large = QStringLiteral("--.-");
      t.Small = QStringLiteral("m");
    }
    QString second;
    if (depthLo > 0)
      second = Text(FloatToStrF(depthLo, ffFixed, 10, 2)) + QLatin1Char('m');
    else if (depthLo == 0 && depthHi == 0)
      second = QStringLiteral("--.-m");
    if (!second.isEmpty()) t.Small += QStringLiteral(" / ") + second;
  }
  if (showSpeed) {
    t.Speed = Text(FloatToStrF(speed, ffFixed, 10, 1));
    t.Unit = QStringLiteral("kn");
  }
  return t;
}
