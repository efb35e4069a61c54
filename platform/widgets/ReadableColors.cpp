#include "platform/widgets/ReadableColors.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) + 0.0722 * Channel(rgb.blue());
}

// Keeps one widget's caption colour readable: after every palette change (a
// theme switch reaches the widget as one) the caption is worked out again
// against the background the widget then has.
class CaptionColorKeeper : public QObject {
 public:
  CaptionColorKeeper(QWidget* widget, QPalette::ColorRole text, QPalette::ColorRole background)
      : QObject(widget), widget_(widget), text_(text), background_(background) {
    widget->installEventFilter(this);
  }
  bool Keeps(QPalette::ColorRole text) const { return text_ == text; }
  void SetCaption(const QColor& caption, QPalette::ColorRole background) {
    caption_ = caption;
    background_ = background;
    Apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::PaletteChange) Apply();
    return false;
  }

 private:
  void Apply() {
    const QColor wanted = ReadableOn(caption_, widget_->palette().color(background_));
    QPalette palette = widget_->palette();
    // Setting the palette raises another palette change: the loop ends here.
    if (palette.color(text_) == wanted) return;
    palette.setColor(text_, wanted);
    widget_->setPalette(palette);
  }

  QWidget* widget_;
  QPalette::ColorRole text_, background_;
  QColor caption_;
};

void SetPair(QWidget* widget, QPalette::ColorRole backgroundRole, QPalette::ColorRole textRole,
             const QColor& background) {
  QPalette palette = widget->palette();
  palette.setColor(backgroundRole, background);
  palette.setColor(textRole, TextColorOn(background));
  widget->setPalette(palette);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColorOn(const QColor& background) {
  return ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background) ? QColor(Qt::white)
                                                                                      : QColor(Qt::black);
}

QColor ReadableOn(const QColor& caption, const QColor& background, double ratio) {
  if (ContrastRatio(caption, background) >= ratio) return caption;
  const bool lighten = TextColorOn(background) == QColor(Qt::white);
  const QColor hsl = caption.toHsl();
  for (int step = 1; step <= 51; ++step) {
    const int lightness = std::clamp(hsl.lightness() + (lighten ? 5 : -5) * step, 0, 255);
    const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
    if (ContrastRatio(candidate, background) >= ratio) return candidate;
  }
  return TextColorOn(background);
}

void SetPanelColor(QWidget* widget, const QColor& background) {
  widget->setAutoFillBackground(true);
  SetPair(widget, QPalette::Window, QPalette::WindowText, background);
}

void SetBoxColor(QWidget* widget, const QColor& background) {
  SetPair(widget, QPalette::Base, QPalette::Text, background);
}

void SetButtonFaceColor(QWidget* widget, const QColor& background) {
  SetPair(widget, QPalette::Button, QPalette::ButtonText, background);
}

void ClearFixedColors(QWidget* widget) {
  widget->setAutoFillBackground(false);
  widget->setPalette(QPalette());
}

void SetCaptionColor(QWidget* widget, const QColor& caption, QPalette::ColorRole text,
                     QPalette::ColorRole background) {
  for (QObject* child : widget->children()) {
    auto* keeper = dynamic_cast<CaptionColorKeeper*>(child);
    if (keeper && keeper->Keeps(text)) {
      keeper->SetCaption(caption, background);
      return;
    }
  }
  (new CaptionColorKeeper(widget, text, background))->SetCaption(caption, background);
}
