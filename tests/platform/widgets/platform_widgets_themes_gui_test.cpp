// Named themes: Fusion with a palette per name; unknown names change nothing
// and say so once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/Themes.h"

namespace {

// First in this file: no theme has been applied yet.
TEST(Themes, TheDefaultLookIsNamedLight) { EXPECT_EQ(CurrentThemeName(), "Light"); }

TEST(Themes, LightComesFirstAndADarkThemeExists) {
  const QStringList names = ThemeNames();
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.front(), "Light");
  EXPECT_TRUE(names.contains("Dark"));
  EXPECT_TRUE(IsThemeName("dark"));
  EXPECT_FALSE(IsThemeName("Sondarix - Default"));
}

TEST(Themes, ApplyingAThemeSetsFusionAndItsPalette) {
  ScopedScriptedDialogs dialogs;
  ASSERT_TRUE(ApplyTheme("Dark"));
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_EQ(CurrentThemeName(), "Dark");
  const QColor darkWindow = QApplication::palette().color(QPalette::Window);
  EXPECT_LT(darkWindow.lightness(), 100);
  EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 200);
  EXPECT_EQ(CurrentThemePanelColor(), FromQColor(darkWindow));

  ASSERT_TRUE(ApplyTheme("light"));  // names match in any case
  EXPECT_EQ(CurrentThemeName(), "Light");
  EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);
  EXPECT_EQ(dialogs->MessageCount(), 0);
}

TEST(Themes, AnUnknownNameShowsOneErrorAndKeepsTheLook) {
  ScopedScriptedDialogs dialogs;
  ASSERT_TRUE(ApplyTheme("Dark"));
  const QPalette before = QApplication::palette();
  EXPECT_FALSE(ApplyTheme("Carbon Fibre"));
  ASSERT_EQ(dialogs->MessageCount(), 1);
  EXPECT_EQ(dialogs->Calls().front().kind, DialogCall::kErrorBox);
  EXPECT_EQ(dialogs->Calls().front().text, "Style 'Carbon Fibre' not found.");
  EXPECT_EQ(CurrentThemeName(), "Dark");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
  EXPECT_EQ(QApplication::palette().color(QPalette::Text), before.color(QPalette::Text));
}

// A style sheet (here the password character) must not keep the edit in the
// colours of the theme it was first drawn in.
TEST(Themes, AnEditWithAStyleSheetTakesTheNewTheme) {
  ScopedScriptedDialogs dialogs;
  ASSERT_TRUE(ApplyTheme("Light"));
  QWidget window;
  auto* edit = new QLineEdit(&window);
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet("lineedit-password-character: 42");
  edit->resize(120, 24);
  window.show();
  QApplication::processEvents();
  for (const char* theme : {"Dark", "Light", "Dark"}) {
    ASSERT_TRUE(ApplyTheme(theme));
    QApplication::processEvents();
    const QImage shot = edit->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QApplication::palette().color(QPalette::Base))
        << theme;
  }
}

}  // namespace
