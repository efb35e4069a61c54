#include "sondarix/formats/LayoutFields.h"

#include <string>

#include "platform/NumberText.h"

bool LayoutFields::IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view LayoutFields::Word() {
  if (failed_) return {};
  while (position_ < line_.size() && IsSpace(line_[position_])) ++position_;
  const std::size_t start = position_;
  while (position_ < line_.size() && !IsSpace(line_[position_])) ++position_;
  if (position_ == start) failed_ = true;
  return line_.substr(start, position_ - start);
}

bool LayoutFields::Int(int32_t& value) {
  const std::string_view word = Word();
  if (failed_) return false;
  int parsed = 0;
  if (!TryStrToInt(std::string(word), parsed)) {
    failed_ = true;
    return false;
  }
  value = parsed;
  return true;
}

bool LayoutFields::Real(double& value) {
  const std::string_view word = Word();
  if (failed_) return false;
  double parsed = 0;
  if (!TryStrToFloat(std::string(word), parsed)) {
    failed_ = true;
    return false;
  }
  value = parsed;
  return true;
}
