#pragma once
// Reading a caster's reply header: where it ends, whether the request was
// accepted, and whether a correction stream or the source table follows.
#include <cstddef>
#include <string>
#include <string_view>

struct CasterReply {
  enum Kind {
    Incomplete,   // read on: the header has not ended yet
    Stream,       // correction data from `bodyStart`
    SourceTable,  // the table from `bodyStart`
    Refused,      // status 4 with `statusText`, after `logLine` when that is not empty
  };
  Kind kind = Incomplete;
  std::size_t bodyStart = 0;
  std::string statusText;
  std::string logLine;
};

// The longest header read before the reply counts as unknown.
inline constexpr std::size_t kMaxReplyHeader = 64 * 1024;

// `header` holds every byte read so far. With `connectionEnded` the bytes are
// all there will be: a header that never ended (a caster that sends only its
// status line and closes) is read as if it had ended.
CasterReply ReadCasterReply(std::string_view header, std::string_view mountPoint,
                            bool connectionEnded);
