#pragma once
// The text of a calculation report as the report window's memo holds it:
// lines separated by line feeds. Built in one string, so that reports of
// hundreds of thousands of points need no string per line.
#include <string>
#include <string_view>

class ReportWriter {
 public:
  // Adds a whole line.
  void Line(std::string_view text = {}) { Begin().Add(text); }
  // Starts a new line; Add appends to it.
  ReportWriter& Begin() {
    if (started_) text_ += '\n';
    started_ = true;
    return *this;
  }
  ReportWriter& Add(std::string_view piece) {
    text_ += piece;
    return *this;
  }
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  bool started_ = false;
};
