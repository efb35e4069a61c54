#include "sondarix/canvas/model/ShapePool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VX_SHAPE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_SHAPE_POOL 0
#endif
#endif
#ifndef VX_SHAPE_POOL
#define VX_SHAPE_POOL 1
#endif

namespace {

constexpr std::size_t kGranule = 8;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
  FreeBlock* Next;
};

class Pool {
 public:
  void* Allocate(std::size_t size) {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    std::lock_guard<std::mutex> lock(Guard);
    if (FreeBlock* block = FreeLists[cls]) {
      FreeLists[cls] = block->Next;
      return block;
    }
    const std::size_t bytes = cls * kGranule;
    if (SlabLeft < bytes) {
      Slabs.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlabBytes));
      SlabNext = Slabs.back().get();
      SlabLeft = kSlabBytes;
    }
    void* block = SlabNext;
    SlabNext += bytes;
    SlabLeft -= bytes;
    return block;
  }
  void Free(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    std::lock_guard<std::mutex> lock(Guard);
    auto* block = static_cast<FreeBlock*>(p);
    block->Next = FreeLists[cls];
    FreeLists[cls] = block;
  }

 private:
  std::mutex Guard;
  std::array<FreeBlock*, kLargest / kGranule + 1> FreeLists{};
  std::vector<std::unique_ptr<std::byte[]>> Slabs;
  std::byte* SlabNext = nullptr;
  std::size_t SlabLeft = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static that may still hold shapes
  return *pool;
}

}  // namespace

void* AllocateShapeBlock(std::size_t size) {
  if (!VX_SHAPE_POOL || size > kLargest || size == 0) return ::operator new(size);
  return ThePool().Allocate(size);
}

void FreeShapeBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!VX_SHAPE_POOL || size > kLargest || size == 0) return ::operator delete(block);
  ThePool().Free(block, size);
}
