// The shared KMZ archive: built and read back in memory, entry names that
// would leave a folder never read, links to other entries followed, zip
// bombs stopped while inflating and damaged archives refused.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "exchange/KmzArchive.h"
#include "platform/TextFiles.h"
#include "tests/exchange/ZipFixture.h"

namespace {

class KmzArchiveFiles : public zip_fixture::ZipFolder {};

// The first entry whose name ends in ".kml", as a caller's rule might say.
std::optional<uint64_t> FirstKml(const std::vector<KmzEntry>& entries) {
  for (const KmzEntry& entry : entries)
    if (entry.name.ends_with(".kml")) return entry.index;
  return std::nullopt;
}

std::string Link(const std::string& href) {
  return "<NetworkLink><name>layer</name><Link><href>" + href + "</href></Link></NetworkLink>";
}

}  // namespace

TEST(KmzEntryNames, OnlyNamesInsideTheArchiveAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {{"doc.kml", true},       {"layers/a.kml", true},   {"a..b.kml", true},
                        {"../x.kml", false},     {"a/../../x.kml", false}, {"..", false},
                        {"/etc/x.kml", false},   {"\\x.kml", false},       {"..\\x.kml", false},
                        {"C:/x.kml", false},     {"", false},              {"layers/..", false}};
  for (const Case& c : cases) EXPECT_EQ(SafeKmzEntryName(c.name), c.safe) << c.name;
}

TEST_F(KmzArchiveFiles, BuiltArchiveReadsBackItsOneEntry) {
  const std::string document = "<kml><Document><name>\xC5\x9E</name></Document></kml>\r\n";
  ASSERT_TRUE(WriteFileAtomic(Path("points.kmz"), BuildKmzArchive("points.kml", document)));
  const KmzArchive archive(Path("points.kmz"));
  ASSERT_EQ(archive.Entries().size(), 1u);
  EXPECT_EQ(archive.Entries()[0].name, "points.kml");
  const KmzDocument read = ReadKmzDocument(Path("points.kmz"), FirstKml);
  EXPECT_EQ(read.status, KmzDocument::kRead);
  EXPECT_EQ(read.text, document);
  EXPECT_EQ(ReadKmzDocument(Zip("none.kmz", {{"readme.txt", "x"}}), FirstKml).status, KmzDocument::kNoKmlEntry);
}

TEST_F(KmzArchiveFiles, LinksToEntriesOfTheSameArchiveAreFollowedOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"layers in link order, each once",
       {{"doc.kml", Link("layers/b.kml") + Link("layers/a.kml") + Link("layers/b.kml")},
        {"layers/a.kml", "A"},
        {"layers/b.kml", "B"}},
       Link("layers/b.kml") + Link("layers/a.kml") + Link("layers/b.kml") + "BA"},
      {"relative to the document's folder, ./ and blanks allowed",
       {{"files/doc.kml", Link(" ./a.kml ")}, {"files/a.kml", "A"}},
       Link(" ./a.kml ") + "A"},
      {"never outside the archive, the web or the document itself",
       {{"doc.kml", Link("../x.kml") + Link("/x.kml") + Link("http://example.invalid/x.kml") + Link("doc.kml")},
        {"../x.kml", "EVIL"},
        {"x.kml", "X"}},
       Link("../x.kml") + Link("/x.kml") + Link("http://example.invalid/x.kml") + Link("doc.kml")},
      {"an escaped name", {{"doc.kml", Link("a&amp;b.kml")}, {"a&b.kml", "AB"}}, Link("a&amp;b.kml") + "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Zip("links.kmz", c.entries);
    const KmzDocument read = ReadKmzDocument(path, [](const std::vector<KmzEntry>& entries) {
      for (const KmzEntry& entry : entries)
        if (entry.name.ends_with("doc.kml")) return std::optional<uint64_t>(entry.index);
      return std::optional<uint64_t>();
    });
    EXPECT_EQ(read.status, KmzDocument::kRead);
    EXPECT_EQ(read.text, c.text);
  }
}

TEST_F(KmzArchiveFiles, HostileArchivesAreReadInMemoryOrRefused) {
  // Names that would leave a folder are not even listed, and nothing is unpacked.
  const KmzArchive slip(Zip("slip.kmz", {{"../x.kml", "<kml/>"}, {"/tmp/evil.kml", "<kml/>"}, {"ok.kml", "ok"}}));
  ASSERT_EQ(slip.Entries().size(), 1u);
  EXPECT_EQ(slip.Entries()[0].name, "ok.kml");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"slip.kmz"});

  // A bomb: far more inflated than the cap allows; a linked entry counts too.
  const std::string zeros(4 * 1024 * 1024, '\0');
  ASSERT_TRUE(WriteFileAtomic(Path("bomb.kmz"), BuildKmzArchive("doc.kml", zeros)));
  EXPECT_LT(std::filesystem::file_size(Path("bomb.kmz")), 64u * 1024);
  KmzDocument read = ReadKmzDocument(Path("bomb.kmz"), FirstKml, 1024 * 1024);
  EXPECT_EQ(read.status, KmzDocument::kTooLarge);
  EXPECT_TRUE(read.text.empty());
  read = ReadKmzDocument(Zip("linked.kmz", {{"doc.kml", Link("big.kml")}, {"big.kml", std::string(2000, 'k')}}),
                         FirstKml, 1000);
  EXPECT_EQ(read.status, KmzDocument::kTooLarge);
  // The size the archive states counts for nothing: 10 GiB behind a field that says 100 bytes.
  const std::string lying = Path("lying.kmz");
  ASSERT_EQ(std::system(("/usr/bin/python3 " VX_SOURCE_DIR "/tools/kmz_fixtures.py bomb '" + lying + "' 10").c_str()),
            0);
  EXPECT_EQ(ReadKmzDocument(lying, FirstKml, 1 << 20).status, KmzDocument::kTooLarge);

  // Truncated and foreign files: an error naming the stage, never a partial text.
  const std::string good = BuildKmzArchive("doc.kml", std::string(100000, 'k'));
  for (size_t cut : {good.size() / 2, good.size() - 10, size_t{10}}) {
    ASSERT_TRUE(WriteFileAtomic(Path("cut.kmz"), good.substr(0, cut)));
    EXPECT_THROW(ReadKmzDocument(Path("cut.kmz"), FirstKml), KmzError) << cut;
  }
  ASSERT_TRUE(WriteFileAtomic(Path("text.kmz"), "not a zip"));
  try {
    ReadKmzDocument(Path("text.kmz"), FirstKml);
    ADD_FAILURE() << "no error";
  } catch (const KmzError& error) {
    EXPECT_EQ(error.stage, KmzError::kArchive);
    EXPECT_NE(std::string(error.what()).find("text.kmz"), std::string::npos);
  }
  EXPECT_THROW(KmzArchive(Path("missing.kmz")), KmzError);
}
