#include "sondarix/windows/TTavmorKeyboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include "platform/widgets/Colors.h"
#include "sondarix/windows/KeyboardLayouts.h"

QString GetTargetText(const QWidget* target) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(target)) return edit->text();
  if (const auto* box = qobject_cast<const QComboBox*>(target)) return box->currentText();
  return {};
}

void SetTargetText(QWidget* target, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    edit->setText(text);
  } else if (auto* box = qobject_cast<QComboBox*>(target)) {
    if (box->isEditable())
      box->setEditText(text);
    else
      box->setCurrentText(text);
  }
}

namespace {

// Characters are whole code points: removing the last one never splits a
// surrogate pair of a name typed elsewhere.
QString WithoutLastCharacter(const QString& text) {
  if (text.isEmpty()) return text;
  qsizetype cut = text.size() - 1;
  if (cut > 0 && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut);
}

}  // namespace

TTavmorKeyPanel::TTavmorKeyPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
}

void TTavmorKeyPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(ToQColor(0xA5FF), 3));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 1, height() - 1)));
}

QToolButton* TTavmorKeyPanel::AddKey(const QString& caption, int left, int top, int width, int height,
                                     bool bold) {
  auto* key = new QToolButton(this);
  key->setText(caption);
  key->setGeometry(left, top, width, height);
  key->setFocusPolicy(Qt::NoFocus);  // the target keeps the focus
  QFont font = key->font();
  font.setPointSize(10);
  font.setBold(bold);
  key->setFont(font);
  QPalette palette = key->palette();
  palette.setColor(QPalette::ButtonText, Qt::black);
  key->setPalette(palette);
  return key;
}

TTavmorNumericKeypad::TTavmorNumericKeypad(QWidget* parent) : TTavmorKeyPanel(parent) {
  setObjectName("NumericKeypad");
  resize(kKeypadWidth, kKeypadHeight);
  for (const KeySpec& spec : NumericKeypadLayout()) {
    QToolButton* key = AddKey(spec.caption, spec.left, spec.top, spec.width, spec.height, spec.bold);
    connect(key, &QToolButton::clicked, this, [this, key] { KeyClick(key); });
    Keys.push_back(key);
  }
}

void TTavmorNumericKeypad::KeyClick(QToolButton* key) {
  if (!Target) return;
  const QString caption = key->text();
  if (caption == "Enter")
    hide();
  else if (caption == "Back")
    SetTargetText(Target, WithoutLastCharacter(GetTargetText(Target)));
  else
    SetTargetText(Target, GetTargetText(Target) + caption);
}

TTavmorSimpleKeyboard::TTavmorSimpleKeyboard(QWidget* parent) : TTavmorKeyPanel(parent) {
  setObjectName("SimpleKeyboard");
  resize(kKeyboardWidth, kKeyboardHeight);
  const std::vector<KeySpec> layout = SimpleKeyboardLayout();
  for (size_t i = 0; i < layout.size(); ++i) {
    const KeySpec& spec = layout[i];
    QToolButton* key = AddKey(spec.caption, spec.left, spec.top, spec.width, spec.height, spec.bold);
    if (i < kKeyboardCharacterKeys) {
      connect(key, &QToolButton::clicked, this, [this, key] { CharKeyClick(key); });
      CharKeys.push_back(key);
    } else if (spec.caption == "Shift") {
      ShiftKey = key;
      connect(key, &QToolButton::clicked, this, &TTavmorSimpleKeyboard::ShiftClick);
    } else if (spec.caption == "Back") {
      BackKey = key;
      connect(key, &QToolButton::clicked, this, &TTavmorSimpleKeyboard::BackClick);
    } else if (spec.caption == "Space") {
      SpaceKey = key;
      connect(key, &QToolButton::clicked, this, &TTavmorSimpleKeyboard::SpaceClick);
    } else {
      EnterKey = key;
      connect(key, &QToolButton::clicked, this, &QWidget::hide);
    }
  }
}

void TTavmorSimpleKeyboard::CharKeyClick(QToolButton* key) {
  if (!Target) return;
  SetTargetText(Target, GetTargetText(Target) + key->text());
  if (ShiftOn) {
    ShiftOn = false;
    UpdateKeyCaptions();
  }
}

void TTavmorSimpleKeyboard::ShiftClick() {
  ShiftOn = !ShiftOn;
  UpdateKeyCaptions();
}

void TTavmorSimpleKeyboard::SpaceClick() {
  if (Target) SetTargetText(Target, GetTargetText(Target) + " ");
}

void TTavmorSimpleKeyboard::BackClick() {
  if (Target) SetTargetText(Target, WithoutLastCharacter(GetTargetText(Target)));
}

void TTavmorSimpleKeyboard::UpdateKeyCaptions() {
  for (size_t i = 10; i < CharKeys.size(); ++i) {
    const QString caption = CharKeys[i]->text();
    if (caption.size() == 1 && caption.at(0).isLetter())
      CharKeys[i]->setText(ShiftOn ? caption.toUpper() : caption.toLower());
  }
}
