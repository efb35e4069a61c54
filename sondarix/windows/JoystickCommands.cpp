#include "sondarix/windows/JoystickCommands.h"

#include <cstdlib>

std::string JoystickLine(char axis, int value) {
  std::string line = {'<', axis, value < 0 ? '-' : '+'};
  // Widened first: the magnitude of the smallest int does not fit an int.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  if (magnitude < 100) line += '0';
  if (magnitude < 10) line += '0';
  return line + std::to_string(magnitude) + ">\n";
}

std::string JoystickCounters::Up() {
  ++b_;
  ++a_;
  return JoystickLine('A', a_) + JoystickLine('B', b_);
}

std::string JoystickCounters::Bottom() {
  --b_;
  --a_;
  return JoystickLine('A', a_) + JoystickLine('B', b_);
}

std::string JoystickCounters::Right() { return JoystickLine('B', b_++); }

std::string JoystickCounters::Left() { return JoystickLine('A', a_++); }

std::string JoystickCounters::Back() { return JoystickLine('A', a_--); }

std::string JoystickCounters::Centre() {
  a_ = 1;
  b_ = 1;
  return JoystickLine('A', 0) + JoystickLine('B', 0);
}
