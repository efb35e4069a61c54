#include "sondarix/formats/LayoutCompression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <new>
#include <stdexcept>

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kInflateChunk = 4096;
constexpr std::size_t kMaxLayoutText = std::size_t{1} << 30;

// zlib counts in 32-bit units; larger inputs are fed in slices.
constexpr std::size_t kMaxSlice = UINT_MAX;

class Deflater {
 public:
  Deflater() {
    const int rc = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits,
                                kMemoryLevel, Z_DEFAULT_STRATEGY);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK) throw std::runtime_error("zlib refused to start a compressed stream");
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

class Inflater {
 public:
  Inflater() {
    const int rc = inflateInit2(&stream_, kWindowBits);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK) throw std::runtime_error("zlib refused to start a decompressor");
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

// zlib's input pointer is not const-qualified although it never writes through it.
Bytef* InputBytes(std::string_view bytes) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

}  // namespace

std::string DeflateLayoutText(std::string_view text) {
  Deflater deflater;
  z_stream& zs = deflater.stream();
  std::string out;
  std::array<char, 65536> chunk{};
  std::size_t offset = 0;
  int rc = Z_OK;
  do {
    if (zs.avail_in == 0 && offset < text.size()) {
      const std::size_t slice = std::min(kMaxSlice, text.size() - offset);
      zs.next_in = InputBytes(text.substr(offset, slice));
      zs.avail_in = static_cast<uInt>(slice);
      offset += slice;
    }
    const int flush = offset == text.size() ? Z_FINISH : Z_NO_FLUSH;
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = static_cast<uInt>(chunk.size());
    rc = deflate(&zs, flush);
    if (rc == Z_STREAM_ERROR) throw std::runtime_error("zlib failed while compressing");
    out.append(chunk.data(), chunk.size() - zs.avail_out);
  } while (rc != Z_STREAM_END);
  return out;
}

std::size_t LayoutTextLimit() {
  // MemAvailable counts what the kernel can hand out without swapping.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::size_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return std::min(kMaxLayoutText, kilobytes * 1024);
  }
  return kMaxLayoutText;
}

InflateOutcome InflateLayoutBody(std::string_view body, std::string& text, std::size_t limit) {
  text.clear();
  Inflater inflater;
  z_stream& zs = inflater.stream();
  std::array<char, kInflateChunk> chunk{};
  std::size_t offset = 0;
  for (;;) {
    if (zs.avail_in == 0 && offset < body.size()) {
      const std::size_t slice = std::min(kMaxSlice, body.size() - offset);
      zs.next_in = InputBytes(body.substr(offset, slice));
      zs.avail_in = static_cast<uInt>(slice);
      offset += slice;
    }
    zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
    zs.avail_out = static_cast<uInt>(chunk.size());
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - zs.avail_out;
    if (produced > limit - text.size()) {
      std::string().swap(text);
      return InflateOutcome::Invalid;
    }
    text.append(chunk.data(), produced);
    if (rc == Z_STREAM_END) return InflateOutcome::Complete;
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR) {
      text.clear();
      return InflateOutcome::Invalid;
    }
    // Z_OK or Z_BUF_ERROR: the stream wants more; without more input it was cut short.
    if (zs.avail_in == 0 && offset == body.size() && zs.avail_out != 0)
      return InflateOutcome::Truncated;
  }
}
