// Colour integers as settings and files keep them, and their QColor forms.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "platform/widgets/Colors.h"

namespace {

TEST(Colors, RgbIntegersKeepRedInTheLowByte) {
  const struct {
    TColor color;
    QColor qt;
  } cases[] = {
      {clBlack, QColor(0, 0, 0)},         {clRed, QColor(255, 0, 0)},
      {clLime, QColor(0, 255, 0)},        {clBlue, QColor(0, 0, 255)},
      {clNavy, QColor(0, 0, 128)},        {8388608, QColor(0, 0, 128)},  // the depth colour default
      {0x00123456, QColor(0x56, 0x34, 0x12)}, {clSkyBlue, QColor(0xA6, 0xCA, 0xF0)},
      {clWhite, QColor(255, 255, 255)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToQColor(c.color), c.qt) << std::hex << c.color;
    EXPECT_EQ(FromQColor(c.qt), c.color) << std::hex << c.color;
    EXPECT_EQ(ColorToRGB(c.color), c.color);
  }
}

TEST(Colors, SystemColoursComeFromTheCurrentPalette) {
  QPalette palette = QGuiApplication::palette();
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::Text, QColor(7, 8, 9));
  palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
  palette.setColor(QPalette::HighlightedText, QColor(13, 14, 15));
  const QPalette saved = QGuiApplication::palette();
  QGuiApplication::setPalette(palette);
  const struct {
    TColor color;
    QColor qt;
  } cases[] = {
      {clBtnFace, QColor(1, 2, 3)},        {clWindow, QColor(4, 5, 6)},
      {clWindowText, QColor(7, 8, 9)},     {clHighlight, QColor(10, 11, 12)},
      {clHighlightText, QColor(13, 14, 15)},
      {static_cast<TColor>(0xFF000019), QColor(0, 0, 0)},  // unused index
      {static_cast<TColor>(0xFF0000FF), QColor(0, 0, 0)},  // beyond the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToQColor(c.color), c.qt) << std::hex << c.color;
    EXPECT_EQ(ColorToRGB(c.color), FromQColor(c.qt)) << std::hex << c.color;
  }
  QGuiApplication::setPalette(saved);
}

TEST(Colors, NoneIsTransparentAndStaysNone) {
  EXPECT_EQ(ToQColor(clNone).alpha(), 0);
  EXPECT_EQ(FromQColor(QColor()), clNone);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(FromQColor(QColor(255, 0, 0, 10)), clRed);  // alpha is not kept
}

}  // namespace
