#pragma once
// The comma-decimal locale de_DE.UTF-8 for one scope, so tests can show that
// no number depends on the process locale. The category's previous locale
// comes back when the scope ends, whether the test passed or failed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

class CommaDecimalLocale {
 public:
  explicit CommaDecimalLocale(int category)
      : category_(category), previous_(std::setlocale(category, nullptr)) {
    active_ = std::setlocale(category, "de_DE.UTF-8") != nullptr;
  }
  ~CommaDecimalLocale() { std::setlocale(category_, previous_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  bool Active() const { return active_; }

 private:
  int category_;
  std::string previous_;
  bool active_ = false;
};

// Ends the test when the locale could not be set: a failure with CI=true
// (the test script installs it), a skip elsewhere.
#define VX_REQUIRE_COMMA_DECIMAL_LOCALE(locale)                                 \
  do {                                                                          \
    if (!(locale).Active()) {                                                   \
      const char* ci = std::getenv("CI");                                       \
      if (ci != nullptr && std::string(ci) == "true")                           \
        FAIL() << "the de_DE.UTF-8 locale is missing";                          \
      GTEST_SKIP() << "de_DE.UTF-8 locale not installed";                      \
    }                                                                           \
  } while (false)
