#pragma once
// A small scanf-style template interpreter with typed output slots, reading
// the way the C library's sscanf reads in the C locale.
// Directives: literals, white space, %d, %ld, %f, %lf, %Lf (also e and g),
// %s, %[set] and %[^set], each optionally suppressed (%*...) and with a field
// width (%*7s, %2d). Numbers are decimal only (no inf/nan/hex) and never
// depend on the process locale; a number that overflows its type is a
// matching failure instead of a wrong value. An unsupported directive, more
// conversions than slots, or a slot whose type does not match its directive
// gives "no values" (0, nothing written).
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class ScanSlot {
 public:
  enum class Kind { Int, Long, Float, Double, LongDouble, Text };
  ScanSlot(int* target) : kind_(Kind::Int), target_(target) {}
  ScanSlot(long* target) : kind_(Kind::Long), target_(target) {}
  ScanSlot(float* target) : kind_(Kind::Float), target_(target) {}
  ScanSlot(double* target) : kind_(Kind::Double), target_(target) {}
  ScanSlot(long double* target) : kind_(Kind::LongDouble), target_(target) {}
  ScanSlot(std::string* target) : kind_(Kind::Text), target_(target) {}
  Kind kind() const { return kind_; }
  int* intTarget() const { return static_cast<int*>(target_); }
  long* longTarget() const { return static_cast<long*>(target_); }
  float* floatTarget() const { return static_cast<float*>(target_); }
  double* doubleTarget() const { return static_cast<double*>(target_); }
  long double* longDoubleTarget() const { return static_cast<long double*>(target_); }
  std::string* textTarget() const { return static_cast<std::string*>(target_); }

 private:
  Kind kind_;
  void* target_;
};

// Returns the number of assigned conversions like sscanf, or -1 (EOF) when the
// input ends before the first conversion, as sscanf does. The text ends at its
// first NUL byte, as a C string would.
int ScanTemplate(std::string_view text, std::string_view templ,
                 std::initializer_list<ScanSlot> slots);
// The same with a slot list built at run time.
int ScanTemplate(std::string_view text, std::string_view templ, std::span<const ScanSlot> slots);
