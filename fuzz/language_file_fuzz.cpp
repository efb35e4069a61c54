// Fuzzes the language-file reader and writer. Input: a language file's bytes.
// Checks: whatever parses writes back to a file that parses to the same pairs,
// and writing is stable (the written file, read and written again, is the same
// bytes); nesting of any depth ends in a result, never in a stack overflow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_fail.h"
#include "sondarix/translation/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TranslationMap pairs;
  if (!ParseLanguageFile(input, pairs)) {
    if (!pairs.empty()) Fail("a file that does not parse left pairs");
    return 0;
  }
  const std::string written = LanguageFileText(pairs);
  TranslationMap again;
  if (!ParseLanguageFile(written, again)) Fail("a written file does not parse");
  if (again != pairs) Fail("a written file reads back other pairs");
  if (LanguageFileText(again) != written) Fail("writing is not stable");
  return 0;
}
