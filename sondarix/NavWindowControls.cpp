#include "sondarix/NavWindowControls.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TFGPS.h"

std::string ControlText(const QWidget* window, const char* name, const std::string& fallback) {
  if (!window) return fallback;
  if (const auto* edit = window->findChild<QLineEdit*>(name)) return edit->text().toStdString();
  return fallback;
}

std::string ControlCaption(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  if (const auto* form = parent ? qobject_cast<const QFormLayout*>(parent->layout()) : nullptr)
    if (const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(control))))
      return label->text().toStdString();
  if (parent)
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (label->buddy() == control) return label->text().toStdString();
  return control->objectName().toStdString();
}

bool ControlChecked(const QWidget* window, const char* name, bool fallback) {
  if (!window) return fallback;
  if (const auto* box = window->findChild<QAbstractButton*>(name)) return box->isChecked();
  return fallback;
}

TColor ControlColor(const QWidget* window, const char* name, TColor fallback) {
  if (!window) return fallback;
  if (const auto* box = window->findChild<TColorBox*>(name)) return box->Selected();
  return fallback;
}

std::vector<std::string> ControlLines(const QWidget* window, const char* name) {
  std::vector<std::string> lines;
  if (!window) return lines;
  if (const auto* memo = window->findChild<QPlainTextEdit*>(name))
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
      lines.push_back(block.text().toStdString());
  return lines;
}

void SetControlText(QWidget* window, const char* name, const QString& text) {
  if (!window) return;
  if (auto* label = window->findChild<QLabel*>(name))
    label->setText(text);
  else if (auto* edit = window->findChild<QLineEdit*>(name))
    edit->setText(text);
}

std::string ControlName(const QWidget* control) {
  const std::string caption = ControlCaption(control);
  const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
  const QWidget* page = group ? group->parentWidget() : nullptr;
  if (!page) return caption;
  const QString shown = QString::fromStdString(caption);
  const auto labels = page->findChildren<QLabel*>();
  const auto same =
      std::count_if(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == shown; });
  return same > 1 ? caption + " (" + group->title().toStdString() + ")" : caption;
}

GeodeticEditTexts GeodeticEdits(const TFGPS& window, bool captions) {
  const auto text = [captions](const QLineEdit* edit) {
    return captions ? ControlName(edit) : edit->text().toStdString();
  };
  return {text(window.edSMA),   text(window.edIF),    text(window.edPPM),   text(window.edRX),
          text(window.edRY),    text(window.edRZ),    text(window.edSX),    text(window.edSY),
          text(window.edSZ),    text(window.edCM),    text(window.edRL),    text(window.edSF),
          text(window.edFE),    text(window.edFN),    text(window.eLCCSP1), text(window.eLCCSP2),
          text(window.eLCCCP),  text(window.eLCCM),   text(window.eLCCSF),  text(window.eLCCFE),
          text(window.eLCCFN)};
}

GridProjection ChosenProjection(const TFGPS& window) {
  if (!window.cbUseLCCProjection->isChecked()) return GridProjection::TransverseMercator;
  return window.cLambert1->isChecked() ? GridProjection::LambertOneParallel : GridProjection::Lambert;
}
