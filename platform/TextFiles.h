#pragma once
// Text files byte-identical to the Windows programs': CRLF line ends,
// records appended by open-append-close, whole-file rewrites through a
// temporary file and rename. 8-bit contents are Windows-1254.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Appends `line` + CRLF (bytes as given) in one write and closes the file.
// False when the file cannot be opened or written.
bool AppendLine(const std::string& path, std::string_view line);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path` (over the target of a symbolic link). False (old file
// untouched, temporary file removed) on any failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same with the bytes made while they are written: `produce` hands them to
// its `write` argument piece by piece and returns false to give up; the file is
// replaced only when it returns true and every piece was written.
using ByteWriter = std::function<bool(std::string_view bytes)>;
bool WriteFileAtomic(const std::string& path, const std::function<bool(const ByteWriter& write)>& produce);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The same, asking `going` before every piece of a few megabytes (bytes read
// so far, the file's size or 0 when unknown); false when it answers false.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;
bool ReadWholeFile(const std::string& path, std::string& bytes, const ReadProgress& going);

// Asks the kernel to back a large buffer with huge pages where it can: the
// first touch of a fresh page is what reading a large file costs most, and a
// huge page takes one fault for 512 small ones. Only a hint; nothing depends
// on it. Call it before the buffer is first touched.
void AdviseHugePages(char* data, std::size_t size);

// Room for `count` items in `items`, the new room advised as above before
// anything is put into it: for tables of hundreds of thousands of rows.
template <typename T>
void ReserveWithHugePages(std::vector<T>& items, std::size_t count) {
  if (count <= items.capacity()) return;
  items.reserve(count);
  AdviseHugePages(reinterpret_cast<char*>(items.data() + items.size()), (items.capacity() - items.size()) * sizeof(T));
}

// A string list: lines split at CRLF, LF or CR (a final line end adds no empty
// line); saved with CRLF after every line, the last included, atomically.
bool LoadStringList(const std::string& path, std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view bytes);
bool SaveStringList(const std::string& path, const std::vector<std::string>& lines);

// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 byte-order mark that editors and spreadsheets put before a text's
// first line: no part of that line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Windows-1254 <-> UTF-8. The seven byte values the code page leaves undefined
// (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) map to the C1 controls of the same
// number, as Windows itself converts them, so every byte survives a round trip.
std::string Cp1254ToUtf8(std::string_view bytes);
// A text file's bytes as UTF-8, as the class library loads text: a byte-order
// mark selects UTF-8 or UTF-16 (little or big endian), else Windows-1254.
std::string DecodeTextBytes(std::string_view bytes);
// Characters without a Windows-1254 byte, and invalid UTF-8, become '?'.
std::string Utf8ToCp1254(std::string_view text);
// The same for a name or text that must stay on one line of a file: CR and
// LF become blanks.
std::string Utf8ToCp1254Line(std::string_view text);

// Test seam for the crash-safety of WriteFileAtomic: called after the
// temporary file is complete and before the rename; returning false makes the
// write fail at that point. An empty function removes the hook.
using AtomicWriteHook = std::function<bool(const std::string& temporaryPath)>;
void SetAtomicWriteHook(AtomicWriteHook hook);
