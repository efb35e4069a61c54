#pragma once
// Touch-screen input panels for a survey computer without a keyboard: the
// numeric keypad and the text keyboard. A key edits the text of its Target
// (a line edit or a combo box) directly; other controls receive nothing.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QToolButton;

// The text of a line edit (masked ones included) or combo box; empty for any
// other control or none.
QString GetTargetText(const QWidget* target);
// Sets that text; any other control is left alone.
void SetTargetText(QWidget* target, const QString& text);

// A panel with a black face and an orange frame; its keys are tool buttons.
class TTavmorKeyPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TTavmorKeyPanel(QWidget* parent);
  // The control the keys type into; empty when it is destroyed.
  QPointer<QWidget> Target;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QToolButton* AddKey(const QString& caption, int left, int top, int width, int height, bool bold);
};

class TTavmorNumericKeypad : public TTavmorKeyPanel {
  Q_OBJECT

 public:
  explicit TTavmorNumericKeypad(QWidget* parent);
  std::vector<QToolButton*> Keys;

 private:
  void KeyClick(QToolButton* key);
};

class TTavmorSimpleKeyboard : public TTavmorKeyPanel {
  Q_OBJECT

 public:
  explicit TTavmorSimpleKeyboard(QWidget* parent);
  bool ShiftOn = false;
  std::vector<QToolButton*> CharKeys;
  QToolButton* ShiftKey = nullptr;
  QToolButton* BackKey = nullptr;
  QToolButton* SpaceKey = nullptr;
  QToolButton* EnterKey = nullptr;

 private:
  void CharKeyClick(QToolButton* key);
  void ShiftClick();
  void SpaceClick();
  void BackClick();
  void UpdateKeyCaptions();
};
