// The steering pad's command lines and counters, and the key tables of the
// on-screen keypad and keyboard.
#include <gtest/gtest.h>

#include "sondarix/windows/JoystickCommands.h"
#include "sondarix/windows/KeyboardLayouts.h"

TEST(Joystick, LineFormat) {
  const std::pair<int, const char*> cases[] = {
      {5, "<A+005>\n"},    {0, "<A+000>\n"},     {-12, "<A-012>\n"}, {99, "<A+099>\n"},
      {100, "<A+100>\n"},  {-100, "<A-100>\n"},  {1000, "<A+1000>\n"}, {1234, "<A+1234>\n"},
      {-2147483647 - 1, "<A-2147483648>\n"},
  };
  for (const auto& [value, line] : cases) EXPECT_EQ(JoystickLine('A', value), line) << value;
  EXPECT_EQ(JoystickLine('B', -12), "<B-012>\n");
}

TEST(Joystick, CountersAndTheTextOfEachPress) {
  JoystickCounters pad;
  EXPECT_EQ(pad.Up(), "<A+002>\n<B+002>\n");
  EXPECT_EQ(pad.Right(), "<B+002>\n");  // the value before the change
  EXPECT_EQ(pad.B(), 3);
  EXPECT_EQ(pad.Centre(), "<A+000>\n<B+000>\n");
  EXPECT_EQ(pad.A(), 1);
  EXPECT_EQ(pad.Bottom(), "<A+000>\n<B+000>\n");  // both from 1 to 0
  JoystickCounters fresh;
  EXPECT_EQ(fresh.Back(), "<A+001>\n");
  EXPECT_EQ(fresh.Back(), "<A+000>\n");
  EXPECT_EQ(fresh.Back(), "<A-001>\n");
  EXPECT_EQ(fresh.Left(), "<A-002>\n");
  EXPECT_EQ(fresh.A(), -1);
}

TEST(Keyboards, KeypadTable) {
  const std::vector<KeySpec> keys = NumericKeypadLayout();
  ASSERT_EQ(keys.size(), 12u);
  const char* captions[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "Back", "0", "Enter"};
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].caption, captions[i]);
    EXPECT_EQ(keys[i].left, static_cast<int>(i % 3) * 55 + 5);
    EXPECT_EQ(keys[i].top, static_cast<int>(i / 3) * 50 + 5);
    EXPECT_EQ(keys[i].width, 50);
    EXPECT_EQ(keys[i].height, 45);
  }
  // The last row ends exactly at the panel's edge.
  EXPECT_EQ(keys.back().top + keys.back().height, kKeypadHeight);
  EXPECT_EQ(keys.back().left + keys.back().width, kKeypadWidth - 5);
}

TEST(Keyboards, KeyboardTable) {
  const std::vector<KeySpec> keys = SimpleKeyboardLayout();
  ASSERT_EQ(keys.size(), 40u);
  struct Expected {
    size_t index;
    const char* caption;
    int left, top, width;
  };
  const Expected rows[] = {
      {0, "1", 3, 3, 38},    {9, "0", 372, 3, 38},      {10, "Q", 3, 44, 38},  {19, "P", 372, 44, 38},
      {20, "A", 22, 85, 38}, {28, "L", 350, 85, 38},    {29, "Z", 54, 126, 38}, {35, "M", 300, 126, 38},
      {36, "Shift", 3, 126, 48}, {37, "Back", 341, 126, 53}, {38, "Space", 44, 167, 250},
      {39, "Enter", 297, 167, 80},
  };
  for (const Expected& e : rows) {
    EXPECT_EQ(keys[e.index].caption, e.caption);
    EXPECT_EQ(keys[e.index].left, e.left) << e.caption;
    EXPECT_EQ(keys[e.index].top, e.top) << e.caption;
    EXPECT_EQ(keys[e.index].width, e.width) << e.caption;
  }
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].bold, keys[i].caption == "Enter");
  // The fifth row reaches 5 pixels below the panel and is cut there.
  EXPECT_EQ(keys[38].top + keys[38].height, kKeyboardHeight + 5);
}
