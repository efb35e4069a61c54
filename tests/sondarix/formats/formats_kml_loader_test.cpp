// The KML/KMZ loader on hand-written documents and on archives made by
// Python's zipfile and Info-ZIP's zip, hostile ones included.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <fstream>

#include "sondarix/formats/TTavmorKMZLoader.h"

namespace {

namespace fs = std::filesystem;

std::string Placemark(const std::string& body) { return "<Placemark>" + body + "</Placemark>"; }

std::string Document(const std::string& placemarks) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
         "<Document><name>doc</name>" + placemarks + "</Document></kml>\n";
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Fixtures() { return "python3 " VX_SOURCE_DIR "/tools/kmz_fixtures.py "; }

struct PointCase {
  const char* name;
  std::string coordinates;
  std::vector<std::array<double, 3>> expected;  // latitude, longitude, altitude
};

}  // namespace

TEST(KmlLoader, CoordinateTuples) {
  const std::vector<PointCase> cases = {
      {"two values", "10.5,45.25", {{45.25, 10.5, 0}}},
      {"altitude", "10.5,45.25,12", {{45.25, 10.5, 12}}},
      {"zero pair dropped", "0,0,50 1,2", {{2, 1, 0}}},
      {"no comma dropped", "10.5 1,2", {{2, 1, 0}}},
      {"lines, tabs, runs of blanks", "\n\t1,2,3\r\n   4,5\t\t6,7,8  \n",
       {{2, 1, 3}, {5, 4, 0}, {7, 6, 8}}},
      {"blank after comma: no phantom point on the equator", "10.5, 45.25", {}},
      {"words dropped", "east,45 10,north 1,2", {{2, 1, 0}}},
      {"altitude with further commas gives 0", "1,2,3,4", {{2, 1, 0}}},
      {"latitude on the equator kept", "30,0", {{0, 30, 0}}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTavmorKMZLoader loader;
    std::vector<TKMLPoint> points;
    loader.ParseCoordinates(c.coordinates, points);
    ASSERT_EQ(points.size(), c.expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].Latitude, c.expected[i][0]);
      EXPECT_EQ(points[i].Longitude, c.expected[i][1]);
      EXPECT_EQ(points[i].Altitude, c.expected[i][2]);
    }
  }
}

TEST(KmlLoader, PlacemarksGeometriesAndNames) {
  TTavmorKMZLoader loader;
  int calls = 0;
  loader.OnConvertCoordinates = [&](double latitude, double longitude, double* x, double* y) {
    ++calls;
    *x = longitude * 1000;
    *y = latitude * 1000;
  };
  const std::string text = Document(
      // A line written before the point still comes second; attributes and
      // prefixes are accepted.
      "<Placemark id=\"p1\"><name> Buoy &amp; chain </name><description>d</description>"
      "<MultiGeometry><LineString><coordinates>1,2 3,4</coordinates></LineString>"
      "<kml:Point id=\"pt\"><coordinates>5,6</coordinates></kml:Point></MultiGeometry></Placemark>" +
      Placemark("<name><![CDATA[Pier <north>]]></name><Polygon><outerBoundaryIs><LinearRing>"
                "<coordinates>1,1 2,1 2,2 1,1</coordinates></LinearRing></outerBoundaryIs>"
                "<innerBoundaryIs><LinearRing><coordinates>1.2,1.2 1.3,1.2 1.2,1.2</coordinates>"
                "</LinearRing></innerBoundaryIs></Polygon>") +
      Placemark("<name>Ba&#351;ak &#x130;skele</name><LineString><coordinates>7,8</coordinates></LineString>") +
      Placemark("<name>no geometry</name>") +
      "<!-- <Placemark><Point><coordinates>9,9</coordinates></Point></Placemark> -->" +
      Placemark("<Point><coordinates>0,0</coordinates></Point>") +
      "<Placemark><name>unterminated</name><Point><coordinates>9,9</coordinates></Point>");
  ASSERT_TRUE(loader.ParseKML(text));
  ASSERT_EQ(loader.Placemarks.size(), 3u);
  const TKMLPlacemark& first = loader.Placemarks[0];
  EXPECT_EQ(first.Name, "Buoy & chain");
  EXPECT_EQ(first.Description, "d");
  ASSERT_EQ(first.Geometries.size(), 2u);
  EXPECT_EQ(first.Geometries[0].Kind, 0);
  EXPECT_EQ(first.Geometries[1].Kind, 1);
  EXPECT_EQ(loader.Placemarks[1].Name, "Pier <north>");
  ASSERT_EQ(loader.Placemarks[1].Geometries[0].Points.size(), 4u);  // the outer ring only
  EXPECT_EQ(loader.Placemarks[2].Name, "Ba\xC5\x9F" "ak \xC4\xB0skele");
  EXPECT_EQ(calls, 8);

  const auto points = loader.GetAllPoints();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].X, 5000);
  EXPECT_EQ(points[0].Y, 6000);
  const auto lines = loader.GetAllLines();  // the one-point line is not a line
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[1].size(), 4u);
  loader.ConvertAllCoordinates();
  EXPECT_EQ(calls, 16);
}

// A "<" in running text used to be taken for a tag whose end was searched to
// the end of the file: every placemark was lost, with an empty reason.
TEST(KmlLoader, StrayLessThanInTextLosesNothing) {
  const auto point = [](const std::string& name, const std::string& extra) {
    return Placemark("<name>" + name + "</name>" + extra + "<Point><coordinates>29,41</coordinates></Point>");
  };
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"the reported file",
       Document(point("A", "") + point("B", "<description>depth < 5 m, 3\" pipe</description>") + point("C", "")),
       {"A", "B", "C"}},
      {"in a name", Document(point("x < y", "") + point("D", "")), {"x < y", "D"}},
      {"a less-than before a letter", Document(point("E", "<description>a<b, 3\" pipe</description>") + point("F", "")),
       {"E", "F"}},
      {"an apostrophe after it", Document(point("G", "<description>1 << 2 'x</description>") + point("H", "")),
       {"G", "H"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTavmorKMZLoader loader;
    ASSERT_TRUE(loader.ParseKML(c.text)) << loader.LastError;
    std::vector<std::string> names;
    for (const TKMLPlacemark& placemark : loader.Placemarks) names.push_back(placemark.Name);
    EXPECT_EQ(names, c.names);
  }
  TTavmorKMZLoader loader;
  ASSERT_TRUE(loader.ParseKML(cases[0].text));
  EXPECT_EQ(loader.Placemarks[1].Description, "depth < 5 m, 3\" pipe");
}

TEST(KmlLoader, FileFailures) {
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  TTavmorKMZLoader loader;
  const std::string missing = (folder / "missing.kml").string();
  EXPECT_FALSE(loader.LoadFile(missing));
  EXPECT_EQ(loader.LastError, "File not found: " + missing);

  WriteFile(folder / "empty.kml", "");
  EXPECT_FALSE(loader.LoadFile((folder / "empty.kml").string()));
  EXPECT_EQ(loader.LastError, "Empty KML content");

  WriteFile(folder / "none.kml", Document(Placemark("<name>x</name>")));
  EXPECT_FALSE(loader.LoadFile((folder / "none.kml").string()));
  EXPECT_EQ(loader.LastError, "No placemark with a point, line or polygon found");
  EXPECT_TRUE(loader.Placemarks.empty());

  // Capitals: the extension is compared lower-cased, so this is an archive.
  WriteFile(folder / "Harbour.KMZ", Document(Placemark("<Point><coordinates>1,2</coordinates></Point>")));
  EXPECT_FALSE(loader.LoadFile((folder / "Harbour.KMZ").string()));
  EXPECT_EQ(loader.LastError, "Failed to copy KMZ file");
}

TEST(KmlLoader, ArchiveEntryChoice) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const auto kml = [](const std::string& name) {
    return Document(Placemark("<name>" + name + "</name><Point><coordinates>1,2</coordinates></Point>"));
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string chosen;  // the placemark name, or the error text
  };
  const std::vector<Case> cases = {
      {"doc.kml in any case wins", {{"a.kml", kml("a")}, {"DOC.KML", kml("doc")}}, "doc"},
      {"first *.kml by name", {{"zeta.kml", kml("zeta")}, {"Beta.KML", kml("beta")}, {"files/a.png", "x"}}, "beta"},
      {"LIBKML layout", {{"doc.kml", kml("doc")}, {"layers/a.kml", kml("a")}}, "doc"},
      {"only in a sub-folder", {{"files/doc.kml", kml("sub")}}, "No KML file found in KMZ archive"},
      {"parent folder never chosen", {{"../x.kml", kml("evil")}}, "No KML file found in KMZ archive"},
      {"absolute name never chosen", {{"/abs.kml", kml("evil")}, {"ok.kml", kml("ok")}}, "ok"},
      {"linked layers of the archive, none outside it",
       {{"doc.kml", Document("<NetworkLink><Link><href>layers/a.kml</href></Link></NetworkLink>"
                             "<NetworkLink><Link><href>../x.kml</href></Link></NetworkLink>"
                             "<NetworkLink><Link><href>http://example.invalid/b.kml</href></Link></NetworkLink>")},
        {"layers/a.kml", kml("a")}, {"../x.kml", kml("evil")}},
       "a"},
      {"backslash folder never chosen", {{"..\\x.kml", kml("evil")}}, "No KML file found in KMZ archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = folder + "/case.kmz";
    std::string arguments;
    for (const auto& [name, text] : c.entries) arguments += " '" + name + "=" + text + "'";
    fs::remove(archive);
    ASSERT_EQ(Shell(Fixtures() + "zip " + archive + arguments), 0);
    TTavmorKMZLoader loader;
    const bool loaded = loader.LoadFile(archive);
    if (loaded) {
      ASSERT_EQ(loader.Placemarks.size(), 1u);
      EXPECT_EQ(loader.Placemarks[0].Name, c.chosen);
    } else {
      EXPECT_EQ(loader.LastError, c.chosen);
    }
  }
}

TEST(KmlLoader, HostileArchives) {
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  const std::string kml = Document(Placemark("<name>p</name><Point><coordinates>1,2</coordinates></Point>"));
  WriteFile(folder / "doc.kml", kml);

  // A path with an apostrophe, in a folder that may not be written to:
  // nothing is made beside the archive or the program.
  const fs::path quoted = folder / "Captain's chart";
  fs::create_directory(quoted);
  ASSERT_EQ(Shell("cd '" + folder.string() + "' && zip -q \"" + (quoted / "O'Brien.kmz").string() + "\" doc.kml"), 0);
  fs::permissions(quoted, fs::perms::owner_read | fs::perms::owner_exec);
  TTavmorKMZLoader loader;
  EXPECT_TRUE(loader.LoadFile((quoted / "O'Brien.kmz").string())) << loader.LastError;
  EXPECT_EQ(std::distance(fs::directory_iterator(quoted), fs::directory_iterator()), 1);
  fs::permissions(quoted, fs::perms::owner_all);

  // Truncated: unzip's own test rejects it too.
  const std::string whole = (quoted / "O'Brien.kmz").string();
  const std::string cut = (folder / "cut.kmz").string();
  fs::copy_file(whole, cut);
  fs::resize_file(cut, fs::file_size(cut) - 30);
  EXPECT_NE(Shell("unzip -tq '" + cut + "' >/dev/null 2>&1"), 0);
  EXPECT_FALSE(loader.LoadFile(cut));
  EXPECT_EQ(loader.LastError, "Failed to copy KMZ file");
  EXPECT_TRUE(loader.Placemarks.empty());

  // 10 GiB of text behind a size field that says 100 bytes: stopped while
  // inflating, at the limit.
  const std::string bomb = (folder / "bomb.kmz").string();
  ASSERT_EQ(Shell(Fixtures() + "bomb " + bomb + " 10"), 0);
  EXPECT_FALSE(loader.LoadFile(bomb));
  EXPECT_EQ(loader.LastError, "KML file in KMZ archive too large");
}

namespace {

// Placemarks of every kind, and between them what a search for placemarks
// must step over as a whole: a comment and a CDATA section each long enough
// to hold the start of a thread's stretch, full of placemark tags. The
// document ends in an unterminated placemark, which is dropped.
std::string ManyPlacemarks() {
  std::string placemarks;
  const auto fakes = [](const std::string& open, const std::string& close) {
    std::string text = open;
    for (int i = 0; i < 3000; ++i)
      text += "<Placemark><name>fake</name><Point><coordinates>1,1</coordinates></Point></Placemark>";
    return text + close;
  };
  for (int i = 0; i < 30000; ++i) {
    const std::string n = std::to_string(i);
    if (i == 9000) placemarks += fakes("<!-- ", " -->");
    if (i == 21000) placemarks += "<description>" + fakes("<![CDATA[", "]]>") + "</description>";
    switch (i % 4) {
      case 0: placemarks += Placemark("<name>P" + n + "</name><Point><coordinates>27." + n + ",40.5,3</coordinates></Point>"); break;
      case 1:
        placemarks += "<Placemark id=\"" + n + "\"><name>L" + n + "</name><LineString><coordinates>27.1,40." + n +
                      "\n27.2,40.6 0,0 28,41</coordinates></LineString></Placemark>";
        break;
      case 2: placemarks += Placemark("<Polygon><outerBoundaryIs><coordinates>1,2 2," + n + " 1,2</coordinates></outerBoundaryIs></Polygon>"); break;
      case 3: placemarks += "<kml:Placemark><name>no geometry " + n + "</name></kml:Placemark>"; break;
    }
  }
  return Document(placemarks + "<Placemark><name>unterminated</name><Point><coordinates>5,5</coordinates></Point>");
}

void Grid(double latitude, double longitude, double* x, double* y) {
  *x = std::sin(latitude) * 1e6 + longitude;
  *y = latitude * longitude;
}

}  // namespace

// Parsed on several threads, stretch by stretch, a document gives exactly
// the placemarks, points and grid positions of the one-thread parse, also
// where a stretch starts inside a comment or a CDATA section.
TEST(KmlLoader, ThreadCountChangesNothing) {
  const std::string text = ManyPlacemarks();
  TTavmorKMZLoader one;
  one.OnConvertCoordinates = Grid;
  ASSERT_TRUE(one.ParseKML(text));
  ASSERT_EQ(one.Placemarks.size(), 22500u);
  EXPECT_EQ(one.Placemarks.back().Name, "");  // the last polygon; nothing after the unterminated one
  for (const unsigned threads : {2u, 3u, 8u, 0u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    TTavmorKMZLoader loader;
    loader.OnConvertCoordinates = Grid;
    loader.Threads = threads;
    long long last = -1, total = -1;
    bool increasing = true;
    loader.OnProgress = [&](long long done, long long all) {
      increasing = increasing && done >= last;
      last = done;
      total = all;
    };
    ASSERT_TRUE(loader.ParseKML(text));
    EXPECT_TRUE(increasing);
    EXPECT_EQ(last, static_cast<long long>(text.size()));
    EXPECT_EQ(total, static_cast<long long>(text.size()));
    ASSERT_EQ(loader.Placemarks.size(), one.Placemarks.size());
    for (size_t i = 0; i < one.Placemarks.size(); ++i) {
      const TKMLPlacemark& got = loader.Placemarks[i];
      const TKMLPlacemark& want = one.Placemarks[i];
      ASSERT_EQ(got.Name, want.Name) << i;
      ASSERT_EQ(got.Description, want.Description) << i;
      ASSERT_EQ(got.Geometries.size(), want.Geometries.size()) << i;
      for (size_t g = 0; g < got.Geometries.size(); ++g) {
        ASSERT_EQ(got.Geometries[g].Kind, want.Geometries[g].Kind);
        const auto& a = got.Geometries[g].Points;
        const auto& b = want.Geometries[g].Points;
        ASSERT_EQ(a.size(), b.size()) << i;
        for (size_t p = 0; p < a.size(); ++p) {
          ASSERT_EQ(a[p].Latitude, b[p].Latitude);
          ASSERT_EQ(a[p].Longitude, b[p].Longitude);
          ASSERT_EQ(a[p].Altitude, b[p].Altitude);
          ASSERT_EQ(a[p].X, b[p].X);
          ASSERT_EQ(a[p].Y, b[p].Y);
        }
      }
    }
  }
}

TEST(KmlLoader, AFailingConversionStopsTheParseAndReachesTheCaller) {
  const std::string text = ManyPlacemarks();
  for (const unsigned threads : {1u, 4u}) {
    TTavmorKMZLoader loader;
    loader.Threads = threads;
    std::atomic<long long> calls{0};
    loader.OnConvertCoordinates = [&calls](double, double, double*, double*) {
      if (++calls == 5000) throw std::runtime_error("no grid");
    };
    EXPECT_THROW(loader.ParseKML(text), std::runtime_error) << threads << " threads";
  }
}
