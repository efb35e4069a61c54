#pragma once
// The zlib stream that holds the layout text inside a layout file.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// One zlib stream (default level, window bits 15, memory level 8, default
// strategy) made from a text handed over piece by piece. Nothing is flushed
// between pieces, so the stream is byte for byte the one the whole text gives
// in one pass. Throws std::bad_alloc when memory runs out and
// std::runtime_error when zlib refuses.
class LayoutDeflater {
 public:
  // Takes the compressed bytes in blocks of a few hundred kilobytes; false
  // stops the compression.
  using Output = std::function<bool(std::string_view bytes)>;

  explicit LayoutDeflater(Output output);
  ~LayoutDeflater();
  LayoutDeflater(const LayoutDeflater&) = delete;
  LayoutDeflater& operator=(const LayoutDeflater&) = delete;

  // False when the output refused a block.
  bool Add(std::string_view piece);
  // Ends the stream and hands on what remains of it.
  bool Finish();

 private:
  bool Compress(std::string_view input, bool last);
  bool HandOn();

  struct Stream;
  std::unique_ptr<Stream> stream_;
  Output output_;
  std::string block_;
};

// The text as one zlib stream, as LayoutDeflater makes it.
std::string DeflateLayoutText(std::string_view text);

enum class InflateOutcome {
  Complete,   // the stream ended with a valid checksum
  Truncated,  // the input ran out before the stream's end
  Invalid     // not a zlib stream, damaged data inside it, or more text than the limit
};

// The most layout text a file may inflate to: 1 GiB, or the memory available
// now when that is less. A few kilobytes can inflate without end; no real
// layout comes near this.
std::size_t LayoutTextLimit();

// Inflates `body` into `text`, 4096 bytes at a time, stopping with Invalid
// when the text would grow past `limit` bytes. After Truncated, `text` holds
// what the stream gave up to its break; after Invalid it is empty.
InflateOutcome InflateLayoutBody(std::string_view body, std::string& text,
                                 std::size_t limit = LayoutTextLimit());
