#pragma once
// A parameter or coordinate field that does not hold exactly one number.
// Blank-joined parameter texts would otherwise shift every later value
// silently, so such a field stops the conversion with a message naming it.
#include <stdexcept>
#include <string>

class QLineEdit;

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when `text` is exactly one decimal number (surrounding blanks allowed).
bool IsSingleNumber(const std::string& text);

// The edit's text (UTF-8, surrounding blanks removed) when it is exactly one number; otherwise throws
// FieldError naming the field (its "fieldCaption" property, else its object name).
std::string RequireSingleNumber(const QLineEdit* edit);
