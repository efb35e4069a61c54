// Fixed colours that stay readable: the contrast ratio, the text colour for a
// fixed background, and a caption colour that follows the theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/Themes.h"

namespace {

// A theme reaches the widgets through the event loop, as in the program.
bool Apply(const char* theme) {
  const bool applied = ApplyTheme(theme);
  QApplication::processEvents();
  return applied;
}

TEST(ReadableColors, ContrastRatioOfKnownPairs) {
  struct Case {
    QColor a, b;
    double ratio;
  };
  const Case cases[] = {
      {Qt::black, Qt::white, 21.0},
      {Qt::white, Qt::black, 21.0},          // order does not matter
      {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},  // the grey that just misses 4.5
      {QColor(0, 0, 128), QColor(0x35, 0x35, 0x35), 1.31},  // navy on the dark face
      {Qt::red, Qt::red, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(ReadableColors, TextOnAFixedBackground) {
  EXPECT_EQ(TextColorOn(Qt::white), QColor(Qt::black));
  EXPECT_EQ(TextColorOn(QColor(0x35, 0x35, 0x35)), QColor(Qt::white));
  EXPECT_EQ(TextColorOn(QColor(0, 0xFF, 0)), QColor(Qt::black));  // lime
  EXPECT_EQ(TextColorOn(QColor(0, 0x80, 0)), QColor(Qt::white));  // green
}

TEST(ReadableColors, ACaptionColourKeepsItsHueAndReachesTheRatio) {
  const QColor navy(0, 0, 128), dark(0x35, 0x35, 0x35), light(0xF0, 0xF0, 0xF0);
  EXPECT_EQ(ReadableOn(navy, light), navy);  // readable as it is
  const QColor onDark = ReadableOn(navy, dark);
  EXPECT_GE(ContrastRatio(onDark, dark), kReadableRatio);
  EXPECT_EQ(onDark.hslHue(), navy.hslHue());
  EXPECT_GT(onDark.lightness(), navy.lightness());
  const QColor yellowOnLight = ReadableOn(QColor(Qt::yellow), Qt::white);
  EXPECT_GE(ContrastRatio(yellowOnLight, Qt::white), kReadableRatio);
  EXPECT_LT(yellowOnLight.lightness(), QColor(Qt::yellow).lightness());
}

TEST(ReadableColors, ACaptionFollowsTheThemeAndAFixedPanel) {
  ASSERT_TRUE(Apply("Light"));
  QWidget window;
  auto* label = new QLabel("0", &window);
  const QColor green(0, 128, 0);
  SetCaptionColor(label, green);
  const auto caption = [&] { return label->palette().color(QPalette::WindowText); };
  const auto readable = [&] { return ContrastRatio(caption(), label->palette().color(QPalette::Window)); };
  const QColor onLight = caption();
  EXPECT_EQ(onLight.hslHue(), green.hslHue());
  EXPECT_GE(readable(), kReadableRatio);
  ASSERT_TRUE(Apply("Dark"));
  EXPECT_GE(readable(), kReadableRatio);
  EXPECT_GT(caption().lightness(), green.lightness());
  SetPanelColor(&window, Qt::white);  // a panel fixed later, under the caption
  EXPECT_GE(readable(), kReadableRatio);
  ClearFixedColors(&window);
  EXPECT_EQ(window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
  EXPECT_GE(readable(), kReadableRatio);
  ASSERT_TRUE(Apply("Light"));
  EXPECT_EQ(caption(), onLight);
}

TEST(ReadableColors, AFixedPanelCarriesItsOwnTextColourThroughThemes) {
  QWidget panel;
  auto* label = new QLabel("Width", &panel);
  SetPanelColor(&panel, Qt::white);
  for (const char* theme : {"Dark", "Light"}) {
    ASSERT_TRUE(Apply(theme));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white)) << theme;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black)) << theme;
  }
}

}  // namespace
