// The NTRIP window's controls as the surveyor sees them: the masked password,
// the fixed-pitch log, the "Show Log" switch and "Close", which hides the
// window and leaves the client running.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../SondarixTestEnv.h"
#include "sondarix/gnss/TfrmNTRIPSettings.h"

namespace {

using sondarix_test::Sandbox;

TEST(NtripWindowControls, PasswordShowsStars) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.edtPassword->setText("secret");
  EXPECT_EQ(w.edtPassword->displayText(), "******");
}

TEST(NtripWindowControls, LogIsFixedPitchAndShowLogHidesIt) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.show();
  EXPECT_TRUE(QFontInfo(w.memoLog->font()).fixedPitch());
  EXPECT_TRUE(w.memoLog->isVisible());
  w.chkShowLog->click();
  EXPECT_FALSE(w.memoLog->isVisible());
  w.chkShowLog->click();
  EXPECT_TRUE(w.memoLog->isVisible());
  w.btnClose->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_NE(w.Client, nullptr) << "closing only hides the window; the client keeps running";
}

}  // namespace
