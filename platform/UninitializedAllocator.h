#pragma once
// An allocator whose elements start uninitialised when a container grows: a
// byte buffer resized to a file's size is not zeroed first, so the threads
// that read the file into it are the first to touch its pages, each its own.
#include <memory>
#include <new>
#include <utility>

template <typename T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>& /*other*/) noexcept {}  // NOLINT(google-explicit-constructor)

  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};
