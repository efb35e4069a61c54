#pragma once
// The layout text of a layout file: inflated from the zlib stream after the
// magic "VXN1", or the whole file when it does not start with the magic
// (layouts kept as plain text). Read completely before the canvas is touched.
#include <QString>
#include <string>

struct LayoutSource {
  enum class State {
    Complete,   // the whole text
    Truncated,  // the compressed body broke off: the complete lines before the break
    Failed      // nothing usable; `error` says why
  };
  State state = State::Failed;
  std::string text;  // 8-bit Windows-1254
  QString error;     // set for Truncated and Failed
};

LayoutSource ReadLayoutSource(const QString& file);
