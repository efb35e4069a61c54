#include "sondarix/canvas/model/OverlayTexts.h"

#include "platform/NumberText.h"

namespace {
QString Text(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QString GridLabel(double value, double step) {
  return Text(FormatFloat(step >= 1 ? "0.#" : "0.###", value));
}

QString ScaleBarLabel(double length) {
  if (length >= 1000) return Text(FloatToStrF(length / 1000, ffFixed, 10, 1) + " km");
  if (length >= 1) return Text(FloatToStrF(length, ffFixed, 10, 0) + " m");
  return Text(FloatToStrF(length * 100, ffFixed, 10, 0) + " cm");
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
