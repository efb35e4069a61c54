#pragma once
// A small scanf-style template interpreter with typed output slots.
// Supported directives: literals, white space, %d, %lf, %Lf, %*Ns, %*s, %*lf,
// %*d, %*[^x]. Numbers are decimal only (no inf/nan/hex) and never depend on
// the process locale. An unsupported directive, or more conversions than
// slots, or a slot whose type does not match its directive, gives "no values"
// (0, nothing written).
#include <initializer_list>
#include <string_view>

class ScanSlot {
 public:
  enum class Kind { Int, Double, LongDouble };
  ScanSlot(int* target) : kind_(Kind::Int), int_(target) {}
  ScanSlot(double* target) : kind_(Kind::Double), double_(target) {}
  ScanSlot(long double* target) : kind_(Kind::LongDouble), longDouble_(target) {}
  Kind kind() const { return kind_; }
  int* intTarget() const { return int_; }
  double* doubleTarget() const { return double_; }
  long double* longDoubleTarget() const { return longDouble_; }

 private:
  Kind kind_;
  int* int_ = nullptr;
  double* double_ = nullptr;
  long double* longDouble_ = nullptr;
};

// Returns the number of assigned conversions like sscanf, or -1 (EOF) when the
// input ends before the first conversion, as sscanf does.
int ScanTemplate(std::string_view text, std::string_view templ,
                 std::initializer_list<ScanSlot> slots);
