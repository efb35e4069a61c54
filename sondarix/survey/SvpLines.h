#pragma once
// One list of the sound-velocity profile window held once, compactly: the
// lines' 8-bit text in one buffer, each line followed by its line end, and
// where each line's end lies. A probe file read into a list is held as its
// own bytes, so a million lines take little more than the file's size, where
// a string per line would take several times that.
//
// A line holds no CR or LF: they end lines in every file the lists come from
// or go to.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SvpLines {
 public:
  SvpLines() = default;
  // From separate lines, as the list functions' callers and tests hold them.
  SvpLines(const std::vector<std::string>& lines);  // NOLINT: converts like the list it holds
  SvpLines(std::initializer_list<std::string_view> lines);

  // A text file's lines, split at CR LF, LF or CR (a final line end adds no
  // empty line). The file is Windows-1254 text unless it begins with a
  // byte-order mark, which editors write: then the mark is dropped and the
  // UTF-8 or UTF-16 text after it is turned into Windows-1254.
  static SvpLines FromFileBytes(std::string bytes);
  // The same read from a file; false when it cannot be opened or read.
  static bool FromFile(const std::string& path, SvpLines& lines);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    size_t end = ends_[i];
    while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    return std::string_view(text_.data() + begin, end - begin);
  }
  void push_back(std::string_view line);
  void Append(const SvpLines& other);
  // Room for about `lines` lines of `bytesPerLine` bytes each.
  void reserve(size_t lines, size_t bytesPerLine);

  // A copy in which the `count` lines from `first` on are replaced by the
  // lines of `with`; `first` and `count` are cut to the list. The list itself
  // stays as it is, so a step reading it on another thread goes on undisturbed.
  SvpLines Replaced(size_t first, size_t count, const SvpLines& with) const;

  std::vector<std::string> ToVector() const;
  // The file of the list: every line followed by CR LF.
  std::string FileBytes() const;

  bool operator==(const SvpLines& other) const;

 private:
  // Grows without clearing its new room first: a file read into it is
  // written once, by the read. Large buffers sit in huge pages where the
  // system offers them.
  static constexpr size_t kHugePage = size_t{2} << 20;
  template <class T>
  struct Uncleared : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Uncleared<U>;
    };
    T* allocate(size_t n) {
      const size_t bytes = n * sizeof(T);
      if (bytes < kHugePage) return std::allocator<T>::allocate(n);
      // A large list in huge pages: a few faults instead of one per 4 KiB.
      void* room = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
      if (!room) throw std::bad_alloc();
      ::madvise(room, bytes, MADV_HUGEPAGE);
      return static_cast<T*>(room);
    }
    void deallocate(T* room, size_t n) {
      if (n * sizeof(T) < kHugePage) return std::allocator<T>::deallocate(room, n);
      std::free(room);
    }
    template <class U>
    void construct(U* place) {
      ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
      ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
  };

  void IndexLines();
  // `bytes` more bytes at the end of the text, their room returned.
  char* Grow(size_t bytes);

  std::vector<char, Uncleared<char>> text_;
  std::vector<size_t, Uncleared<size_t>> ends_;  // past each line's line end
};
