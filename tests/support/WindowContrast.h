#pragma once
// Reads a window as a user sees it: the window is rendered, and for each
// visible caption (labels, buttons, check and radio boxes, group titles, edits,
// combo boxes) the crop of the rendering under it is measured: its most common
// colour is the background and the pixel that stands out most from it is the
// text. A caption whose two colours have a contrast ratio (WCAG 2) below the
// bar cannot be read; an edit not drawn on the theme's base colour (where the
// window fixes none) is out of step with the theme. Empty edits get a sample text first, so a box that would
// hide what is typed into it is found too.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/widgets/ReadableColors.h"

namespace window_contrast {

// Normal text needs 4.5 (WCAG AA). Disabled controls are left out: their
// greyed-out captions are the theme's own, meant to recede.
constexpr double kBar = 4.5;

struct Finding {
  std::string where;  // window / control, and its caption
  double ratio;
};

inline std::string Describe(const QWidget* window, const QWidget* control, const QString& caption) {
  const QString name = control->objectName().isEmpty() ? QString(control->metaObject()->className())
                                                        : control->objectName();
  return (window->objectName() + " / " + name + " \"" + caption.left(30) + "\"").toStdString();
}

// The caption a control shows, or empty when it shows none.
inline QString CaptionOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* tool = qobject_cast<const QToolButton*>(w))
    return tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull() ? QString()
                                                                                      : tool->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  return {};
}

// Where the caption is drawn, in the control's own pixels.
inline QRect CaptionRect(QWidget* w) {
  if (auto* box = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  }
  return w->rect();
}

struct CropColors {
  QColor background;  // the most common colour
  double contrast;    // of the pixel that stands out most from it
};

inline CropColors MeasureCrop(const QImage& crop) {
  // Colours are counted in coarse bins, so a face drawn as a gradient counts
  // as one background; the bin's mean colour stands for it.
  struct Bin {
    int count = 0;
    double r = 0, g = 0, b = 0;
  };
  QHash<int, Bin> bins;
  QHash<QRgb, int> colours;
  for (int y = 0; y < crop.height(); ++y)
    for (int x = 0; x < crop.width(); ++x) {
      const QRgb p = crop.pixel(x, y);
      Bin& bin = bins[(qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | qBlue(p) >> 4];
      ++bin.count, bin.r += qRed(p), bin.g += qGreen(p), bin.b += qBlue(p);
      ++colours[p | 0xFF000000u];
    }
  Bin most;
  for (const Bin& bin : bins)
    if (bin.count > most.count) most = bin;
  const QColor background(qRound(most.r / most.count), qRound(most.g / most.count), qRound(most.b / most.count));
  double best = 1;
  for (auto it = colours.cbegin(); it != colours.cend(); ++it)
    best = std::max(best, ContrastRatio(background, QColor(it.key())));
  return {background, best};
}

// Gives every empty edit of the window, and every empty label with a
// background of its own (a box a value is written into), a sample text.
inline void FillEmptyBoxes(QWidget* window) {
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if (edit->text().isEmpty()) edit->setText("Sample 123");
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->autoFillBackground() && label->text().isEmpty() && label->pixmap().isNull())
      label->setText("Sample 123");
}

// Every caption of the window (shown first, as a user would see it) that does
// not reach the contrast bar.
inline std::vector<Finding> Unreadable(QWidget* window, const QString& grabFolder = {},
                                       bool editsOnThemeBase = true) {
  FillEmptyBoxes(window);
  window->show();
  QApplication::processEvents();
  // What the user reads, not the theme's selection colours of a focused edit.
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) edit->deselect();
  const QImage shot = window->grab().toImage();
  if (!grabFolder.isEmpty()) {
    QDir().mkpath(grabFolder);
    shot.save(QDir(grabFolder).filePath(window->objectName() + ".png"));
  }
  std::vector<Finding> findings;
  for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    if (qobject_cast<QHeaderView*>(view)) continue;  // drawn as buttons
    // A grid's cells are written in its text colour on its base colour.
    const double ratio = ContrastRatio(view->palette().color(QPalette::Text), view->palette().color(QPalette::Base));
    if (view->isVisibleTo(window) && view->isEnabled() && ratio < kBar)
      findings.push_back({Describe(window, view, "cells"), ratio});
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->window() != window || !w->isEnabled()) continue;
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // a combo's own line edit
    const QString caption = CaptionOf(w);
    if (caption.trimmed().isEmpty() || caption.startsWith('<')) continue;
    const QRect rect = CaptionRect(w).translated(w->mapTo(window, QPoint(0, 0))).intersected(shot.rect());
    if (rect.width() < 2 || rect.height() < 2) continue;
    const CropColors colors = MeasureCrop(shot.copy(rect));
    if (colors.contrast < kBar) findings.push_back({Describe(window, w, caption), colors.contrast});
    // An edit of a window that fixes no edit colours is drawn on the theme's
    // base colour; one that is not (a style sheet keeping the colours of the
    // theme it was first drawn in) stands out.
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    if (editsOnThemeBase && edit && !edit->isReadOnly()) {
      const double off = ContrastRatio(colors.background, QApplication::palette().color(QPalette::Base));
      if (off > 1.2) findings.push_back({Describe(window, w, caption) + " not on the theme's base colour", off});
    }
  }
  return findings;
}

inline std::string Report(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += "  " + f.where + " contrast " + std::to_string(f.ratio) + "\n";
  return text;
}

}  // namespace window_contrast
