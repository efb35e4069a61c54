#pragma once
// The zlib stream that holds the layout text inside a layout file.
#include <string>
#include <string_view>

// The text as one zlib stream: default level, window bits 15, memory level 8,
// default strategy. Throws std::bad_alloc when memory runs out and
// std::runtime_error when zlib refuses.
std::string DeflateLayoutText(std::string_view text);

enum class InflateOutcome {
  Complete,   // the stream ended with a valid checksum
  Truncated,  // the input ran out before the stream's end
  Invalid     // not a zlib stream, or damaged data inside it
};

// Inflates `body` into `text`, 4096 bytes at a time. After Truncated, `text`
// holds what the stream gave up to its break; after Invalid it is empty.
InflateOutcome InflateLayoutBody(std::string_view body, std::string& text);
