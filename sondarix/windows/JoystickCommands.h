#pragma once
// The steering pad's two-axis set-point commands: counters A and B and the
// text lines the pad writes to the GNSS receiver's port, "<A+005>\n".
#include <string>

// "<", axis, sign ("-" below zero, else "+"), the magnitude with at least
// three digits, ">" and a line feed.
std::string JoystickLine(char axis, int value);

// The two counters, both 1 at program start. Each press answers the text to
// send in one write; the counters change whether or not it can be sent.
class JoystickCounters {
 public:
  std::string Up();      // B + 1, A + 1; lines of A and B with their new values
  std::string Bottom();  // B - 1, A - 1; lines of A and B with their new values
  std::string Right();   // line of B with its value before B + 1
  std::string Left();    // line of A with its value before A + 1
  std::string Back();    // line of A with its value before A - 1
  std::string Centre();  // both back to 1; zero lines for both axes
  int A() const { return a_; }
  int B() const { return b_; }

 private:
  int a_ = 1;
  int b_ = 1;
};
