#include "sondarix/formats/LayoutCompression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kInflateChunk = 4096;
constexpr std::size_t kMaxLayoutText = std::size_t{1} << 30;
// Blocks of compressed bytes handed on: few writes, little memory.
constexpr std::size_t kOutputBlock = std::size_t{256} << 10;

// zlib counts in 32-bit units; larger inputs are fed in slices.
constexpr std::size_t kMaxSlice = UINT_MAX;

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

struct LayoutDeflater::Stream {
  Stream() {
    const int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel,
                                Z_DEFAULT_STRATEGY);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    if (rc != Z_OK) throw std::runtime_error("zlib refused to start a compressed stream");
  }
  ~Stream() { deflateEnd(&zs); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  z_stream zs{};
};

LayoutDeflater::LayoutDeflater(Output output)
    : stream_(std::make_unique<Stream>()), output_(std::move(output)), block_(kOutputBlock, '\0') {
  stream_->zs.next_out = reinterpret_cast<Bytef*>(block_.data());
  stream_->zs.avail_out = static_cast<uInt>(block_.size());
}

LayoutDeflater::~LayoutDeflater() = default;

bool LayoutDeflater::Add(std::string_view piece) { return Compress(piece, false); }

bool LayoutDeflater::Finish() { return Compress({}, true) && HandOn(); }

bool LayoutDeflater::Compress(std::string_view input, bool last) {
  z_stream& zs = stream_->zs;
  std::size_t offset = 0;
  for (;;) {
    if (zs.avail_in == 0 && offset < input.size()) {
      const std::size_t slice = std::min(kMaxSlice, input.size() - offset);
      zs.next_in = InputBytes(input.substr(offset, slice));
      zs.avail_in = static_cast<uInt>(slice);
      offset += slice;
    }
    const int rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) throw std::runtime_error("zlib failed while compressing");
    if (zs.avail_out == 0 && !HandOn()) return false;
    if (last ? rc == Z_STREAM_END : zs.avail_in == 0 && offset == input.size()) return true;
  }
}

// Hands on the full part of the block and starts it again.
bool LayoutDeflater::HandOn() {
  z_stream& zs = stream_->zs;
  const std::size_t full = block_.size() - zs.avail_out;
  zs.next_out = reinterpret_cast<Bytef*>(block_.data());
  zs.avail_out = static_cast<uInt>(block_.size());
  return full == 0 || output_(std::string_view(block_).substr(0, full));
}

std::string DeflateLayoutText(std::string_view text) {
  std::string out;
  LayoutDeflater deflater([&out](std::string_view bytes) {
    out += bytes;
    return true;
  });
  deflater.Add(text);
  deflater.Finish();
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
