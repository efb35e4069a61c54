// Language files against Python's json module, a reader and writer nobody here
// wrote: every file we save parses with json.loads to the same pairs in byte
// order of keys, and files that json.dumps writes (ASCII escapes or raw UTF-8,
// surrogate pairs, characters Windows-1254 lacks) load with the pairs Python
// reports. Under CI=true a missing python3 is a failure; elsewhere the test is
// skipped.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextFiles.h"
#include "sondarix/translation/LanguageFile.h"

namespace {

// "read FILE": the file's pairs (later duplicates count, scalars as written,
// containers empty) as hex of their Windows-1254 bytes, one pair a line, in
// file order. "write FILE SEED ASCII BOM": a file of random pairs by json.dumps.
// Windows-1254's undefined bytes stand for the C1 controls of the same number;
// any other character the code page lacks becomes '?', one per character.
const char* kScript = R"PY(
import json, random, sys
def cp1254(text):
    out = bytearray()
    for ch in text:
        try:
            out += ch.encode('cp1254')
        except UnicodeEncodeError:
            out += bytes([ord(ch)]) if ord(ch) in (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) else b'?'
    return bytes(out)
def as_text(value):
    if isinstance(value, str): return value
    if value is True: return 'true'
    if value is False: return 'false'
    if value is None: return 'null'
    return ''
mode, path = sys.argv[1], sys.argv[2]
if mode == 'read':
    pairs = json.loads(open(path, encoding='utf-8-sig').read(), object_pairs_hook=lambda p: p,
                       parse_int=str, parse_float=str)
    for key, value in pairs:
        print(cp1254(key).hex(), cp1254(as_text(value)).hex())
else:
    seed, ascii_only, bom = int(sys.argv[3]), sys.argv[4] == '1', sys.argv[5] == '1'
    rnd = random.Random(seed)
    alphabet = ('abcXYZ 09"\\/:,{}[]' + '\x00\x01\x08\t\n\x0c\r\x1f\x7f' + 'çğıİöşüÇĞÖŞÜ€‚…‰' +
                '\x81\x8d\x9d' + '中é̈\u2028' + '\U0001F600\U00010348')
    if ascii_only: alphabet += '\ud800\udfff'
    def word(): return ''.join(rnd.choice(alphabet) for _ in range(rnd.randint(0, 12)))
    obj = {word(): word() for _ in range(200)}
    for i, scalar in enumerate([1.5e300, -0.0, 12345678901234567890, True, False, None, [1, {}], {'x': [None]}]):
        obj['scalar%d' % i] = scalar
    text = json.dumps(obj, ensure_ascii=ascii_only, indent=rnd.choice([None, 1, '\t']))
    with open(path, 'wb') as f:
        f.write((b'\xef\xbb\xbf' if bom else b'') + text.encode('utf-8'))
)PY";

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

bool PythonAvailable() {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", "import json"});
  return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

std::string RunPython(const QStringList& args) {
  QProcess python;
  python.start("/usr/bin/python3", QStringList{"-c", kScript} + args);
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  return python.readAllStandardOutput().toStdString();
}

// Python's report of a file, later duplicates counting, as key -> text in hex.
std::map<std::string, std::string> PythonPairs(const std::string& path, std::vector<std::string>* keyOrder) {
  std::map<std::string, std::string> pairs;
  std::istringstream lines(RunPython({"read", QString::fromStdString(path)}));
  std::string line;
  while (std::getline(lines, line)) {
    const auto blank = line.find(' ');
    if (keyOrder) keyOrder->push_back(line.substr(0, blank));
    pairs[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return pairs;
}

std::map<std::string, std::string> HexPairs(const TranslationMap& map) {
  std::map<std::string, std::string> pairs;
  for (const auto& [key, text] : map) pairs[Hex(key)] = Hex(text);
  return pairs;
}

#define REQUIRE_PYTHON()                                                         \
  do {                                                                           \
    if (!PythonAvailable()) {                                                    \
      if (InCi()) FAIL() << "missing oracle: python3";                           \
      GTEST_SKIP() << "python3 not available";                                   \
    }                                                                            \
  } while (false)

TEST(TranslationJsonOracle, EverySavedFileParsesToTheSamePairsInByteOrder) {
  REQUIRE_PYTHON();
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/saved.json";
  std::mt19937 random(1254);
  for (int round = 0; round < 20; ++round) {
    TranslationMap map;
    const int size = round == 0 ? 0 : static_cast<int>(random() % 300);
    for (int i = 0; i < size; ++i) {
      std::string key, text;
      // Every byte value, the low controls and the high half most often.
      for (unsigned n = random() % 10; n > 0; --n) key += static_cast<char>(random() % 256);
      for (unsigned n = random() % 14; n > 0; --n) text += static_cast<char>(random() % 256);
      map[key] = text;
    }
    ASSERT_TRUE(WriteFileAtomic(path, LanguageFileText(map)));
    std::vector<std::string> order;
    EXPECT_EQ(PythonPairs(path, &order), HexPairs(map)) << "round " << round;
    std::vector<std::string> expectedOrder;
    for (const auto& pair : map) expectedOrder.push_back(Hex(pair.first));
    EXPECT_EQ(order, expectedOrder) << "round " << round;
  }
}

TEST(TranslationJsonOracle, FilesWrittenByPythonLoadWithThePairsPythonReports) {
  REQUIRE_PYTHON();
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/python.json";
  for (int seed = 0; seed < 12; ++seed) {
    const QString ascii = seed % 2 ? "1" : "0", bom = seed % 3 ? "1" : "0";
    RunPython({"write", QString::fromStdString(path), QString::number(seed), ascii, bom});
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    TranslationMap map;
    EXPECT_TRUE(ParseLanguageFile(bytes, map)) << "seed " << seed;
    EXPECT_EQ(HexPairs(map), PythonPairs(path, nullptr)) << "seed " << seed;
  }
}

}  // namespace
