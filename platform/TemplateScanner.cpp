#include "platform/TemplateScanner.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/NumberParsing.h"

namespace {

constexpr int kEof = -1;

// C-locale white space, as isspace() in the "C" locale.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

enum class Conversion { Int, Long, Float, Double, LongDouble, Text, Set };

// One conversion directive ("%*8s", "%lf", "%[^,]").
struct Directive {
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

// One piece of a compiled template: a run of white space, a literal byte, or
// a conversion directive.
struct Step {
  enum class Kind { Space, Literal, Convert };
  Kind kind = Kind::Space;
  char literal = 0;
  Directive directive;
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

// Reads the conversion directive whose "%" is templ[i] into `d` and moves i
// past it; false for an unsupported one.
bool ReadDirective(std::string_view templ, std::size_t& i, Directive& d) {
  d = Directive{};
  ++i;
  if (i < templ.size() && templ[i] == '*') {
    d.suppress = true;
    ++i;
  }
  if (i < templ.size() && IsDigit(templ[i])) {
    long width = 0;
    while (i < templ.size() && IsDigit(templ[i])) {
      width = width * 10 + (templ[i++] - '0');
      if (width > INT_MAX / 10) return false;
    }
    d.width = width == 0 ? -1 : static_cast<int>(width);  // "%0d" has no limit, like glibc
  }
  char length = 0;
  if (i < templ.size() && (templ[i] == 'l' || templ[i] == 'L')) length = templ[i++];
  if (i >= templ.size()) return false;
  switch (templ[i++]) {
    case 'd':
      if (length == 'L') return false;
      d.conversion = length == 'l' ? Conversion::Long : Conversion::Int;
      return true;
    case 'f': case 'e': case 'g': case 'E': case 'G':
      d.conversion = length == 'L' ? Conversion::LongDouble
                     : length == 'l' ? Conversion::Double : Conversion::Float;
      return true;
    case 's':
      d.conversion = Conversion::Text;
      return length == 0;
    case '[':
      d.conversion = Conversion::Set;
      return length == 0 && CompileSet(templ, i, d);
    default:
      return false;
  }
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
// ungetc() puts the last byte read back. What a conversion reads is always one
// stretch of the text, so it is taken from there instead of being copied.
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
  std::size_t position() const { return pos_; }
  std::string_view since(std::size_t start) const { return text_.substr(start, pos_ - start); }
  // The unread text, at most `width` bytes of it (-1: no limit), for readers
  // that walk a field themselves and then move past what they took.
  std::string_view field(int width) const {
    const std::string_view rest = text_.substr(pos_);
    return width < 0 ? rest : rest.substr(0, static_cast<std::size_t>(width));
  }
  void advance(std::size_t count) { pos_ += count; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class Outcome { Ok, InputFailure, MatchingFailure };

class Scanner {
 public:
  Scanner(std::string_view text, std::span<const ScanSlot> slots) : input_(text), slot_(slots.data()) {}

  // Runs the steps of a template that ScanTemplate has checked.
  int Run(std::span<const Step> steps) {
    for (const Step& step : steps) {
      Outcome outcome = Outcome::Ok;
      switch (step.kind) {
        case Step::Kind::Space:
          skipSpace_ = true;
          continue;
        case Step::Kind::Literal:
          outcome = Literal(step.literal);
          break;
        case Step::Kind::Convert:
          outcome = Convert(step.directive);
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
    const std::size_t start = input_.position();
    int c = input_.inchar();
    if (c == kEof) return Outcome::InputFailure;
    const bool set = d.conversion == Conversion::Set;
    int width = d.width < 0 ? INT_MAX : d.width;
    do {
      if (set ? !d.InSet(c) : IsSpace(c)) {
        input_.ungetc(c);
        break;
      }
    } while (--width > 0 && (c = input_.inchar()) != kEof);
    const std::string_view read = input_.since(start);
    if (read.empty()) return Outcome::MatchingFailure;  // only a set can read nothing
    if (!d.suppress) {
      (slot_++)->textTarget()->assign(read);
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
  // position after the field is the same; hex, inf and nan are not numbers
  // here. The field is walked in place: no byte-by-byte reads with width
  // bookkeeping, as every number of every line passes here.
  Outcome Floating(const Directive& d) {
    const std::size_t start = input_.position();
    const std::string_view field = input_.field(d.width);
    if (field.empty()) return Outcome::InputFailure;
    const std::size_t n = field.size();
    std::size_t i = 0;
    DecimalParts parts;  // the value, gathered while the characters are taken
    if (field[0] == '-' || field[0] == '+') {
      parts.negative = field[0] == '-';
      if (n == 1) return Outcome::MatchingFailure;  // a sign filling the field or ending the text
      i = 1;
    }
    // Digits, then one "." and more digits.
    int significant = 0;
    const std::size_t integerStart = i;
    i = AddMantissaDigits(parts, field, i, false, significant);
    bool gotDigit = i > integerStart, gotE = false;
    if (i < n && field[i] == '.') {
      const std::size_t fractionStart = ++i;
      i = AddMantissaDigits(parts, field, i, true, significant);
      gotDigit = gotDigit || i > fractionStart;
    }
    bool exponentNegative = false, exponentDigits = false;
    long exponent = 0;
    if (gotDigit && i < n && (field[i] == 'e' || field[i] == 'E')) {
      gotE = true;
      ++i;
      if (i < n && (field[i] == '-' || field[i] == '+')) exponentNegative = field[i++] == '-';
      for (; i < n && IsDigit(field[i]); ++i) {
        exponentDigits = true;
        if (exponent < 1000000) exponent = exponent * 10 + (field[i] - '0');
      }
    }
    input_.advance(i);
    // Without a digit ("", "-", ".", "+.") there is no number, as strtod finds.
    if (!gotDigit) return Outcome::MatchingFailure;
    if (d.suppress) return Outcome::Ok;
    // An exponent letter without digits is read but not part of the value ("1e" is 1).
    std::string_view number = input_.since(start);
    if (exponentDigits) {
      parts.exponent10 += exponentNegative ? -exponent : exponent;
    } else if (gotE) {
      number = number.substr(0, number.find_first_of("eE"));
    }
    bool ok = false;
    switch (d.conversion) {
      case Conversion::Float: ok = ConvertDecimal(number, parts, *slot_->floatTarget()); break;
      case Conversion::Double: ok = ConvertDecimal(number, parts, *slot_->doubleTarget()); break;
      default: ok = ConvertDecimal(number, parts, *slot_->longDoubleTarget()); break;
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

// A checked template: whether the scanner supports it, what it assigns, and
// its steps, so a scan does not read the template text again.
struct CheckedTemplate {
  bool filled = false;
  std::string text;
  bool supported = false;
  std::vector<Conversion> conversions;
  std::vector<Step> steps;
};

CheckedTemplate Check(std::string_view templ) {
  CheckedTemplate checked{true, std::string(templ), true, {}, {}};
  for (std::size_t i = 0; i < templ.size();) {
    const auto c = static_cast<unsigned char>(templ[i]);
    Step step;
    if (IsSpace(c)) {
      ++i;
    } else if (c != '%') {
      step.kind = Step::Kind::Literal;
      step.literal = static_cast<char>(c);
      ++i;
    } else {
      step.kind = Step::Kind::Convert;
      if (!ReadDirective(templ, i, step.directive)) {
        checked.supported = false;
        checked.steps.clear();
        break;
      }
      if (!step.directive.suppress) checked.conversions.push_back(step.directive.conversion);
    }
    checked.steps.push_back(step);
  }
  return checked;
}

// The checks of the last few templates used on this thread: programs read
// many lines with a handful of templates, and a check costs more than a
// look-up. Unsupported templates are kept too, so a repeated one does not
// push the others out.
const CheckedTemplate& Checked(std::string_view templ) {
  constexpr std::size_t kKept = 8;
  thread_local std::array<CheckedTemplate, kKept> kept;
  thread_local std::size_t next = 0;
  for (const CheckedTemplate& entry : kept) {
    if (entry.filled && entry.text == templ) return entry;
  }
  CheckedTemplate& entry = kept[next];
  next = (next + 1) % kKept;
  entry = Check(templ);
  return entry;
}

// True when the scanner supports the template and the slots take what it assigns.
bool SlotsFit(const CheckedTemplate& checked, std::span<const ScanSlot> slots) {
  if (!checked.supported || checked.conversions.size() > slots.size()) return false;
  for (std::size_t i = 0; i < checked.conversions.size(); ++i) {
    if (!SlotFits(checked.conversions[i], slots[i].kind())) return false;
  }
  return true;
}

}  // namespace

int ScanTemplate(std::string_view text, std::string_view templ, std::initializer_list<ScanSlot> slots) {
  return ScanTemplate(text, templ, std::span<const ScanSlot>(slots.begin(), slots.size()));
}

int ScanTemplate(std::string_view text, std::string_view templ, std::span<const ScanSlot> slots) {
  const CheckedTemplate& checked = Checked(templ);
  if (!SlotsFit(checked, slots)) return 0;
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return Scanner(text, slots).Run(checked.steps);
}
