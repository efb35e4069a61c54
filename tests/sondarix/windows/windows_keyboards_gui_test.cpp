// The on-screen keypad and keyboard typing into their targets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "sondarix/windows/TTavmorKeyboard.h"

namespace {

QToolButton* Key(const std::vector<QToolButton*>& keys, const QString& caption) {
  for (QToolButton* key : keys)
    if (key->text() == caption) return key;
  return nullptr;
}

// Presses the keypad's keys named in order.
void Press(TTavmorNumericKeypad& pad, const QStringList& captions) {
  for (const QString& caption : captions) {
    QToolButton* key = Key(pad.Keys, caption);
    ASSERT_TRUE(key) << caption.toStdString();
    key->click();
  }
}

}  // namespace

TEST(Keypad, TypesIntoLineEditsAndComboBoxes) {
  QWidget owner;
  owner.show();
  TTavmorNumericKeypad pad(&owner);
  EXPECT_EQ(pad.size(), QSize(170, 200));
  ASSERT_EQ(pad.Keys.size(), 12u);
  QLineEdit edit;
  QComboBox box;
  box.setEditable(true);
  struct Case {
    QWidget* target;
    QStringList keys;
    QString before, after;
    bool shownAfter;
  };
  const Case cases[] = {
      {&edit, {"1", "2", "Back", "3"}, "", "13", true},
      {&edit, {"Back"}, "", "", true},
      {&edit, {"0", "Enter"}, "7.5", "7.50", false},
      {&box, {"9", "8", "Back"}, "12", "129", true},
  };
  for (const Case& c : cases) {
    SetTargetText(c.target, c.before);
    pad.Target = c.target;
    pad.show();
    Press(pad, c.keys);
    EXPECT_EQ(GetTargetText(c.target), c.after) << c.keys.join(' ').toStdString();
    EXPECT_EQ(pad.isVisible(), c.shownAfter);
  }
}

TEST(Keypad, WithoutTargetEveryKeyIsIgnoredAndAMemoReceivesNothing) {
  QWidget owner;
  owner.show();
  TTavmorNumericKeypad pad(&owner);
  pad.show();
  Press(pad, {"1", "Enter"});
  EXPECT_TRUE(pad.isVisible());  // Enter too is ignored

  QPlainTextEdit memo;
  memo.setPlainText("notes");
  pad.Target = &memo;
  Press(pad, {"5", "Back"});
  EXPECT_EQ(memo.toPlainText(), "notes");
  EXPECT_EQ(GetTargetText(&memo), "");
  // A target that goes away leaves the keypad without one.
  {
    QLineEdit gone;
    pad.Target = &gone;
  }
  Press(pad, {"1"});
  EXPECT_FALSE(pad.Target);
}

TEST(Keyboard, ShiftIsAOneLetterShiftAfterTheFirstUse) {
  QWidget owner;
  owner.show();
  TTavmorSimpleKeyboard keyboard(&owner);
  EXPECT_EQ(keyboard.size(), QSize(420, 200));
  ASSERT_EQ(keyboard.CharKeys.size(), 36u);
  QLineEdit edit;
  keyboard.Target = &edit;
  const auto press = [&keyboard](const char* caption) {
    QToolButton* key = Key(keyboard.CharKeys, caption);
    if (!key) key = Key({keyboard.ShiftKey, keyboard.BackKey, keyboard.SpaceKey, keyboard.EnterKey}, caption);
    ASSERT_TRUE(key) << caption;
    key->click();
  };
  press("Q");                 // a fresh keyboard types capitals
  EXPECT_EQ(edit.text(), "Q");
  press("Shift");
  press("Q");                 // Shift on: Q, then the captions turn to lower case
  EXPECT_EQ(edit.text(), "QQ");
  EXPECT_FALSE(keyboard.ShiftOn);
  EXPECT_EQ(Key(keyboard.CharKeys, "q") != nullptr, true);
  press("q");
  press("Space");
  press("1");
  EXPECT_EQ(edit.text(), "QQq 1");
  press("Back");
  press("Back");
  EXPECT_EQ(edit.text(), "QQq");
  press("Shift");
  press("Shift");             // twice without typing: lower case again
  EXPECT_FALSE(keyboard.ShiftOn);
  EXPECT_TRUE(Key(keyboard.CharKeys, "a"));
  EXPECT_TRUE(Key(keyboard.CharKeys, "1"));  // digits never change
  keyboard.show();
  press("Enter");
  EXPECT_FALSE(keyboard.isVisible());
  EXPECT_EQ(edit.text(), "QQq");
}

TEST(Keyboard, KeepsNamesOutsideTheEightBitCodePageAndIgnoresKeysWithoutTarget) {
  QWidget owner;
  owner.show();
  TTavmorSimpleKeyboard keyboard(&owner);
  QComboBox box;
  box.setEditable(true);
  box.setEditText(QString::fromUtf8("İskele Güneş ıŞ 𝛼"));
  keyboard.Target = &box;
  Key(keyboard.CharKeys, "K")->click();
  EXPECT_EQ(box.currentText(), QString::fromUtf8("İskele Güneş ıŞ 𝛼K"));
  keyboard.BackKey->click();
  keyboard.BackKey->click();  // a character outside the basic plane goes whole
  EXPECT_EQ(box.currentText(), QString::fromUtf8("İskele Güneş ıŞ "));

  keyboard.Target = nullptr;
  keyboard.show();
  Key(keyboard.CharKeys, "A")->click();
  keyboard.SpaceKey->click();
  keyboard.BackKey->click();
  keyboard.ShiftKey->click();
  EXPECT_TRUE(keyboard.ShiftOn);  // Shift still toggles
  EXPECT_EQ(box.currentText(), QString::fromUtf8("İskele Güneş ıŞ "));
  keyboard.EnterKey->click();
  EXPECT_FALSE(keyboard.isVisible());  // Enter still hides
}
