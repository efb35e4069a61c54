#include "platform/TemplateScanner.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/NumberParsing.h"

namespace {

constexpr int kEof = -1;

// C-locale white space, as isspace() in the "C" locale.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

enum class Conversion { Int, Long, Float, Double, LongDouble, Text, Set };

struct Directive {
  enum class Type { Space, Literal, Convert };
  Type type = Type::Literal;
  char literal = 0;
  Conversion conversion = Conversion::Int;
  bool suppress = false;
  int width = -1;  // -1: no limit
  std::array<std::uint64_t, 4> set{};  // members of a %[ set, by byte value

  bool InSet(int c) const {
    const auto byte = static_cast<unsigned>(c);
    return (set[byte >> 6] >> (byte & 63)) & 1;
  }
  void AddToSet(unsigned byte) { set[byte >> 6] |= std::uint64_t{1} << (byte & 63); }
};

// Reads a %[...] set starting just after "[" at templ[i]; leaves i after "]".
bool CompileSet(std::string_view templ, std::size_t& i, Directive& d) {
  bool negate = false;
  if (i < templ.size() && templ[i] == '^') {
    negate = true;
    ++i;
  }
  const std::size_t first = i;
  for (;; ++i) {
    if (i >= templ.size()) return false;  // no closing "]"
    const auto c = static_cast<unsigned char>(templ[i]);
    if (c == ']' && i != first) break;
    // "a-z" is a range when "-" stands between two characters in ascending
    // order; as in glibc the upper end is then read as the next member, so
    // it may itself start another range ("a---z").
    if (c == '-' && i != first && i + 1 < templ.size() && templ[i + 1] != ']' &&
        static_cast<unsigned char>(templ[i - 1]) <= static_cast<unsigned char>(templ[i + 1])) {
      for (unsigned b = static_cast<unsigned char>(templ[i - 1]); b < static_cast<unsigned char>(templ[i + 1]); ++b) {
        d.AddToSet(b);
      }
      continue;
    }
    d.AddToSet(c);
  }
  ++i;
  if (negate) {
    for (auto& word : d.set) word = ~word;
  }
  return true;
}

// The template as a list of directives; nullopt for anything unsupported.
std::optional<std::vector<Directive>> Compile(std::string_view templ) {
  std::vector<Directive> program;
  program.reserve(templ.size());
  for (std::size_t i = 0; i < templ.size();) {
    Directive d;
    const char c = templ[i];
    if (c != '%') {
      if (IsSpace(static_cast<unsigned char>(c))) {
        d.type = Directive::Type::Space;
        while (i < templ.size() && IsSpace(static_cast<unsigned char>(templ[i]))) ++i;
      } else {
        d.literal = c;
        ++i;
      }
      program.push_back(d);
      continue;
    }
    ++i;
    d.type = Directive::Type::Convert;
    if (i < templ.size() && templ[i] == '*') {
      d.suppress = true;
      ++i;
    }
    if (i < templ.size() && IsDigit(templ[i])) {
      long width = 0;
      while (i < templ.size() && IsDigit(templ[i])) {
        width = width * 10 + (templ[i++] - '0');
        if (width > INT_MAX / 10) return std::nullopt;
      }
      d.width = width == 0 ? -1 : static_cast<int>(width);  // "%0d" has no limit, like glibc
    }
    char length = 0;
    if (i < templ.size() && (templ[i] == 'l' || templ[i] == 'L')) length = templ[i++];
    if (i >= templ.size()) return std::nullopt;
    const char conversion = templ[i++];
    switch (conversion) {
      case 'd':
        if (length == 'L') return std::nullopt;
        d.conversion = length == 'l' ? Conversion::Long : Conversion::Int;
        break;
      case 'f': case 'e': case 'g': case 'E': case 'G':
        d.conversion = length == 'L' ? Conversion::LongDouble
                       : length == 'l' ? Conversion::Double : Conversion::Float;
        break;
      case 's':
        if (length != 0) return std::nullopt;
        d.conversion = Conversion::Text;
        break;
      case '[':
        if (length != 0 || !CompileSet(templ, i, d)) return std::nullopt;
        d.conversion = Conversion::Set;
        break;
      default:
        return std::nullopt;
    }
    program.push_back(d);
  }
  return program;
}

bool SlotFits(Conversion conversion, ScanSlot::Kind kind) {
  switch (conversion) {
    case Conversion::Int: return kind == ScanSlot::Kind::Int;
    case Conversion::Long: return kind == ScanSlot::Kind::Long;
    case Conversion::Float: return kind == ScanSlot::Kind::Float;
    case Conversion::Double: return kind == ScanSlot::Kind::Double;
    case Conversion::LongDouble: return kind == ScanSlot::Kind::LongDouble;
    case Conversion::Text:
    case Conversion::Set: return kind == ScanSlot::Kind::Text;
  }
  return false;
}

// The input as the C library's stream: inchar() reads one byte or EOF (sticky),
// ungetc() puts the last byte read back.
class Input {
 public:
  explicit Input(std::string_view text) : text_(text) {}
  int inchar() {
    if (pos_ < text_.size()) return static_cast<unsigned char>(text_[pos_++]);
    return kEof;
  }
  void ungetc(int c) {
    if (c != kEof) --pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class Outcome { Ok, InputFailure, MatchingFailure };

class Scanner {
 public:
  Scanner(std::string_view text, std::span<const ScanSlot> slots) : input_(text), slot_(slots.data()) {}

  int Run(const std::vector<Directive>& program) {
    for (const Directive& d : program) {
      Outcome outcome = Outcome::Ok;
      switch (d.type) {
        case Directive::Type::Space:
          skipSpace_ = true;
          continue;
        case Directive::Type::Literal:
          outcome = Literal(d.literal);
          break;
        case Directive::Type::Convert:
          outcome = Convert(d);
          break;
      }
      if (outcome == Outcome::InputFailure) return done_ == 0 ? kEof : done_;
      if (outcome == Outcome::MatchingFailure) return done_;
    }
    return done_;
  }

 private:
  Outcome Literal(char expected) {
    int c = input_.inchar();
    if (c == kEof) return Outcome::InputFailure;
    if (skipSpace_) {
      while (IsSpace(c)) {
        c = input_.inchar();
        if (c == kEof) return Outcome::InputFailure;
      }
      skipSpace_ = false;
    }
    if (c != static_cast<unsigned char>(expected)) {
      input_.ungetc(c);
      return Outcome::MatchingFailure;
    }
    return Outcome::Ok;
  }

  void SkipSpace() {
    int c;
    do {
      c = input_.inchar();
    } while (IsSpace(c));
    input_.ungetc(c);
    skipSpace_ = false;
  }

  Outcome Convert(const Directive& d) {
    if (d.conversion != Conversion::Set || skipSpace_) SkipSpace();
    switch (d.conversion) {
      case Conversion::Int:
      case Conversion::Long:
        return Integer(d);
      case Conversion::Float:
      case Conversion::Double:
      case Conversion::LongDouble:
        return Floating(d);
      case Conversion::Text:
      case Conversion::Set:
        return Characters(d);
    }
    return Outcome::MatchingFailure;
  }

  Outcome Characters(const Directive& d) {
    int c = input_.inchar();
    if (c == kEof) return Outcome::InputFailure;
    const bool set = d.conversion == Conversion::Set;
    int width = d.width < 0 ? INT_MAX : d.width;
    std::string read;
    do {
      if (set ? !d.InSet(c) : IsSpace(c)) {
        input_.ungetc(c);
        break;
      }
      read += static_cast<char>(c);
    } while (--width > 0 && (c = input_.inchar()) != kEof);
    if (read.empty()) return Outcome::MatchingFailure;  // only a set can read nothing
    if (!d.suppress) {
      *(slot_++)->textTarget() = read;
      ++done_;
    }
    return Outcome::Ok;
  }

  Outcome Integer(const Directive& d) {
    int width = d.width;
    int c = input_.inchar();
    if (c == kEof) return Outcome::InputFailure;
    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      if (width > 0) --width;
      c = input_.inchar();
    }
    bool haveDigit = false;
    bool overflow = false;
    std::uint64_t magnitude = 0;
    while (c != kEof && width != 0 && IsDigit(c)) {
      haveDigit = true;
      if (magnitude > (UINT64_MAX - 9) / 10) {
        overflow = true;
      } else {
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
      }
      if (width > 0) --width;
      c = input_.inchar();
    }
    input_.ungetc(c);
    if (!haveDigit) return Outcome::MatchingFailure;
    if (d.suppress) return Outcome::Ok;
    const std::uint64_t limit = d.conversion == Conversion::Int
                                    ? std::uint64_t{INT_MAX} + (negative ? 1 : 0)
                                    : std::uint64_t{LONG_MAX} + (negative ? 1 : 0);
    if (overflow || magnitude > limit) return Outcome::MatchingFailure;
    const long long value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    if (d.conversion == Conversion::Int) {
      *(slot_++)->intTarget() = static_cast<int>(value);
    } else {
      *(slot_++)->longTarget() = static_cast<long>(value);
    }
    ++done_;
    return Outcome::Ok;
  }

  // The characters of a number are taken exactly as glibc takes them (sign,
  // digits, one ".", an exponent letter after a digit and its sign), so the
  // position after the field is the same; hex, inf and nan are not numbers here.
  Outcome Floating(const Directive& d) {
    int width = d.width;
    int c = input_.inchar();
    if (width > 0) --width;
    if (c == kEof) return Outcome::InputFailure;
    std::string buffer;
    bool gotDigit = false, gotDot = false, gotE = false;
    if (c == '-' || c == '+') {
      buffer += static_cast<char>(c);
      if (width == 0) return Outcome::MatchingFailure;
      c = input_.inchar();
      if (c == kEof) return Outcome::MatchingFailure;
      if (width > 0) --width;
    }
    const std::size_t signLength = buffer.size();
    while (true) {
      if (IsDigit(c)) {
        buffer += static_cast<char>(c);
        gotDigit = true;
      } else if (gotE && buffer.back() == 'e' && (c == '-' || c == '+')) {
        buffer += static_cast<char>(c);
      } else if (gotDigit && !gotE && (c == 'e' || c == 'E')) {
        buffer += 'e';
        gotE = gotDot = true;
      } else if (c == '.' && !gotDot) {
        buffer += '.';
        gotDot = true;
      } else {
        input_.ungetc(c);
        break;
      }
      if (width == 0 || (c = input_.inchar()) == kEof) break;
      if (width > 0) --width;
    }
    if (buffer.size() == signLength) return Outcome::MatchingFailure;
    // An exponent letter without digits is read but not part of the value ("1e" is 1).
    std::string_view number = buffer;
    if (number.back() == '+' || number.back() == '-') number.remove_suffix(1);
    if (number.back() == 'e') number.remove_suffix(1);
    if (!IsDecimalSyntax(number)) return Outcome::MatchingFailure;
    if (d.suppress) return Outcome::Ok;
    bool ok = false;
    switch (d.conversion) {
      case Conversion::Float: ok = ParseDecimal(number, *slot_->floatTarget()); break;
      case Conversion::Double: ok = ParseDecimal(number, *slot_->doubleTarget()); break;
      default: ok = ParseDecimal(number, *slot_->longDoubleTarget()); break;
    }
    if (!ok) return Outcome::MatchingFailure;  // overflow: no infinite value is reported
    ++slot_;
    ++done_;
    return Outcome::Ok;
  }

  Input input_;
  const ScanSlot* slot_;
  int done_ = 0;
  bool skipSpace_ = false;
};

}  // namespace

int ScanTemplate(std::string_view text, std::string_view templ, std::initializer_list<ScanSlot> slots) {
  return ScanTemplate(text, templ, std::span<const ScanSlot>(slots.begin(), slots.size()));
}

int ScanTemplate(std::string_view text, std::string_view templ, std::span<const ScanSlot> slots) {
  const std::optional<std::vector<Directive>> program = Compile(templ);
  if (!program) return 0;
  std::size_t conversions = 0;
  for (const Directive& d : *program) {
    if (d.type != Directive::Type::Convert || d.suppress) continue;
    if (conversions >= slots.size() || !SlotFits(d.conversion, slots[conversions].kind())) return 0;
    ++conversions;
  }
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return Scanner(text, slots).Run(*program);
}
