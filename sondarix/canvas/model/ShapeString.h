#pragma once
// A shape's free text member: one pointer while empty, as it is on nearly
// every shape, so a million track points do not each carry two empty strings.
// Reads as a const QString&; assigns from QString.
#include <QString>
#include <memory>
#include <string>

class ShapeString {
 public:
  ShapeString() = default;
  ShapeString(const QString& text) { *this = text; }  // NOLINT: converts like a QString
  ShapeString(const ShapeString& other) { *this = other.str(); }
  ShapeString(ShapeString&&) noexcept = default;
  ShapeString& operator=(const ShapeString& other) { return *this = other.str(); }
  ShapeString& operator=(ShapeString&&) noexcept = default;
  ShapeString& operator=(const QString& text) {
    if (text.isEmpty())
      Value.reset();
    else if (Value)
      *Value = text;
    else
      Value = std::make_unique<QString>(text);
    return *this;
  }

  const QString& str() const { return Value ? *Value : Empty(); }
  operator const QString&() const { return str(); }  // NOLINT: reads like a QString
  bool isEmpty() const { return !Value; }
  qsizetype size() const { return str().size(); }
  QByteArray toUtf8() const { return str().toUtf8(); }
  std::string toStdString() const { return str().toStdString(); }

  friend bool operator==(const ShapeString& a, const QString& b) { return a.str() == b; }
  friend bool operator==(const ShapeString& a, const ShapeString& b) { return a.str() == b.str(); }

 private:
  static const QString& Empty() {
    static const QString empty;
    return empty;
  }
  std::unique_ptr<QString> Value;
};
