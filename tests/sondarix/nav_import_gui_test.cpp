// File > Import... with scripted dialogs: text points, KML/KMZ and DXF onto
// layers named after their files, the unchanged-file rule, the messages and
// the Events.log entries.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <set>

#include "ImportTest.h"
#include "platform/NumberText.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/survey/SessionPaths.h"

using sondarix_test::ImportTest;
using sondarix_test::Sandbox;
using sondarix_test::kQuayKml;

namespace {

struct Counts {
  int points = 0, polylines = 0, texts = 0;
  std::vector<std::string> labels;
};

Counts OnLayer(const char* name) {
  Counts counts;
  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t layer = canvas.LayerFindByName(name);
  for (int32_t id = 1; id < canvas.NextShapeId; ++id) {
    if (!canvas.FindShape(id) || canvas.GetShapeOnLayer(id) != layer) continue;
    switch (canvas.GetShapeType(id)) {
      case stPoint: ++counts.points; break;
      case stPolyline: ++counts.polylines; break;
      case stText:
        ++counts.texts;
        counts.labels.push_back(canvas.GetShapeText(id).toStdString());
        break;
      default: break;
    }
  }
  return counts;
}

std::string Entry(const std::string& text) { return "\r\nAuto Event:\t2024-05-06 101530123\t" + text; }

std::string Events() { return Sandbox::Read(EventsLogPath()); }

// Two standard parallels around the Marmara coast, central meridian 28 E.
void SetLambertEdits() {
  sondarix_test::SetTexts({{FGPS->eLCCSP1, "39"}, {FGPS->eLCCSP2, "42"}, {FGPS->eLCCCP, "40"}, {FGPS->eLCCM, "28"},
                           {FGPS->eLCCSF, "1"}, {FGPS->eLCCFE, "1000000"}, {FGPS->eLCCFN, "200000"}});
}

}  // namespace

TEST_F(ImportTest, TextPointsAndTheUnchangedFileRule) {
  // One line of 5,000 characters: read whole it is one point; cut into
  // pieces it would give phantom points.
  std::string longLine;
  while (longLine.size() < 5000) longLine += "1 2 3 ";
  const std::string path = Write("points.csv",
                                 "12,345.6,789.1,-2.5\n345.6 789.1 2\r\n345.6 789.1\nP1 345.6 789.1 2\n"
                                 "0 0 5\n# comment\n/ comment\n" + longLine + "\n");
  Import(path);
  Counts counts = OnLayer("points");
  EXPECT_EQ(counts.points, 3);
  EXPECT_EQ(counts.labels, (std::vector<std::string>{"-2.50", "2.00", "1.00"}));
  // Two lines gave no point ("345.6 789.1", "P1 ..."): the message and the log say so.
  const std::string skipped = "; 2 lines could not be read and were skipped";
  EXPECT_NE(Events().find(Entry("Imported XYZ: " + path + " (3 points) to layer: points" + skipped)),
            std::string::npos);
  EXPECT_EQ(LastMessage(), "Imported 3 points from " + path + skipped + ".");
  EXPECT_EQ(FNav->fcad->GetLayerAction(FNav->fcad->LayerFindByName("points")), 15);

  Import(path);
  EXPECT_EQ(LastMessage(), "File unchanged since last import. Skipping.");
  EXPECT_EQ(OnLayer("points").points, 3);

  // After New cleared it, the same unchanged file is read again.
  Dialogs().QueueAnswer(mrYes);
  FNav->New1Click();
  Import(path);
  EXPECT_EQ(OnLayer("points").points, 3);

  // Saved again: the layer is cleared and read anew.
  Write("points.csv", "10 20 1.5\n");
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  Import(path);
  counts = OnLayer("points");
  EXPECT_EQ(counts.points, 1);
  EXPECT_EQ(counts.labels, std::vector<std::string>{"1.50"});

  Import(box.Root() + "/missing.xyz");
  EXPECT_EQ(LastMessage(), "Failed to open XYZ file: " + box.Root() + "/missing.xyz");
}

TEST_F(ImportTest, KmlPlacemarkMessagesAndEvents) {
  const std::string path = Write("Harbour.KML", kQuayKml);
  Import(path);
  const Counts counts = OnLayer("Harbour");
  EXPECT_EQ(counts.points, 1);
  EXPECT_EQ(counts.polylines, 1);
  EXPECT_EQ(counts.labels, (std::vector<std::string>{"Quay", "Quay"}));
  EXPECT_NE(Events().find(Entry("Imported KML/KMZ: " + path + " to layer: Harbour")), std::string::npos);
  EXPECT_EQ(Dialogs().Calls().back().file.filter,
            "KML/KMZ Files [*.kml;*.kmz]|*.kml;*.kmz|XYZ Files [*.xyz;*.txt;*.csv]|*.xyz;*.txt;*.csv|"
            "AutoCAD 2018 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*");

  // No placemark: the message says so.
  Import(Write("empty.kml", "<kml><Document/></kml>"));
  EXPECT_EQ(LastMessage(), "Failed to load KML/KMZ file: No placemark with a point, line or polygon found");
}

// The KML import reads the parameters of the projection in use, and only
// those: one that is missing or no number refuses the import with its
// message before any layer is made or emptied, and nothing is logged.
TEST_F(ImportTest, KmlImportChecksTheProjectionInUseBeforeTouchingALayer) {
  SetLambertEdits();
  const std::string datum = "Please configure datum parameters in GPS Settings before importing KML/KMZ files.";
  struct Case {
    const char* what;
    bool lambert;
    QLineEdit* edit;
    const char* text;
    std::string message;  // or a part of it
  };
  const Case cases[] = {
      {"no TM central meridian", false, FGPS->edCM, "", datum},
      {"no Lambert central meridian", true, FGPS->eLCCM, "", datum},
      {"no semi-major axis under Lambert", true, FGPS->edSMA, "", datum},
      {"a TM scale factor with a comma", false, FGPS->edSF, "0,9996", "Scale Factor (TM Parameters): '0,9996' is not a number."},
      {"a Lambert parallel that is no number", true, FGPS->eLCCSP1, "forty", "Standard Parallel 1: 'forty' is not a number."},
  };
  const std::string harbour = Write("Harbour.kml", kQuayKml);
  const std::string fresh = Write("Fresh.kml", kQuayKml);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FGPS->cbUseLCCProjection->setChecked(c.lambert);
    Import(harbour);
    ASSERT_EQ(OnLayer("Harbour").texts, 2);
    const QString kept = c.edit->text();
    c.edit->setText(c.text);
    const size_t calls = Dialogs().Calls().size();
    const std::string events = Events();
    Import(harbour);
    EXPECT_NE(LastMessage().find(c.message), std::string::npos) << LastMessage();
    Import(fresh);
    c.edit->setText(kept);
    EXPECT_EQ(Dialogs().Calls().size(), calls + 4) << "a file dialog and one message for each import";
    EXPECT_EQ(OnLayer("Harbour").texts, 2) << "the refused import emptied its layer";
    EXPECT_EQ(FNav->fcad->LayerFindByName("Fresh"), -1) << "the refused import made a layer";
    EXPECT_EQ(Events(), events);
  }
}

// Under Lambert the TM central meridian is neither read nor needed.
TEST_F(ImportTest, LambertSurveyProjectsWithLambert) {
  SetLambertEdits();
  FGPS->edCM->clear();
  FGPS->cbUseLCCProjection->setChecked(true);
  FGPS->cLambert1->setChecked(false);
  const size_t messages = Dialogs().MessageCount();
  Import(Write("lcc.kml", kQuayKml));
  EXPECT_EQ(Dialogs().MessageCount(), messages) << LastMessage();
  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t layer = canvas.LayerFindByName("lcc");
  int points = 0;
  for (int32_t id = 1; id < canvas.NextShapeId; ++id)
    if (canvas.GetShapeOnLayer(id) == layer && canvas.GetShapeType(id) == stPoint) {
      ++points;
      // 27.5 E lies west of the Lambert meridian 28 E, near its false easting,
      // far from the Transverse Mercator easting near 540 km.
      const auto* point = dynamic_cast<const TKPoint*>(canvas.FindShape(id));
      ASSERT_NE(point, nullptr);
      EXPECT_NEAR(point->X, 958000, 2000);
      EXPECT_NEAR(point->Y, 311000, 2000);
    }
  EXPECT_EQ(points, 1);
}

TEST_F(ImportTest, DxfFailuresAreReportedAndLoggedAsFailed) {
  const std::string noEntities = Write("site.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
  Import(noEntities);
  EXPECT_EQ(LastMessage(), "DXF load failed: ENTITIES section not found");
  EXPECT_NE(Events().find(Entry("Import failed: " + noEntities + " (DXF load failed: ENTITIES section not found)")),
            std::string::npos);
  EXPECT_GE(FNav->fcad->LayerFindByName("site"), 0);

  const std::string empty = Write("empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  Import(empty);
  EXPECT_EQ(LastMessage(), "DXF import failed: " + empty);
  EXPECT_EQ(Events().find(Entry("Imported DXF: " + empty)), std::string::npos);
  EXPECT_NE(Events().find(Entry("Import failed: " + empty + " (no shape was read)")), std::string::npos);

  // 1.6 MB whose block inserts ask for 100 million lines: stopped before any
  // is made, said on screen and in the log, and the map keeps what it had.
  std::string bomb = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n";
  for (int i = 0; i < 1000; ++i) bomb += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  bomb += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 100000; ++i) bomb += "0\nINSERT\n2\nB\n10\n5\n20\n5\n";
  bomb += "0\nENDSEC\n0\nEOF\n";
  const std::string blocks = Write("blocks.dxf", bomb);
  const size_t shapes = FNav->fcad->Shapes.size();
  Import(blocks);
  const std::string stopped = "DXF load stopped: " + blocks +
                              ": its block inserts would add more than 20000000 lines to the map. "
                              "Nothing of the drawing was added.";
  EXPECT_EQ(LastMessage(), stopped);
  EXPECT_NE(Events().find(Entry("Import failed: " + blocks + " (" + stopped + ")")), std::string::npos);
  EXPECT_EQ(FNav->fcad->Shapes.size(), shapes);

  const std::string line = Write("line.dxf",
                                 "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n");
  Import(line);
  EXPECT_NE(Events().find(Entry("Imported DXF: " + line)), std::string::npos);
}

// A large drawing or point file is read off the window thread: the progress
// window shows what is being done, and timers (the map timer's kind) keep
// firing while the import runs. Done synchronously, no timer would fire.
TEST_F(ImportTest, LargeImportsShowProgressAndKeepTimersRunning) {
  // Large enough that the import outlasts the half second before the
  // progress window appears, even on a fast machine.
  constexpr int kCount = 800000;
  struct Case {
    std::string file, text, layer;
    TKShapeType type;
    int shapes;
    std::string event;
  };
  const Case cases[] = {
      {"harbour.dxf", sondarix_test::LargeDxf(kCount), "_dxf_harbour.dxf", stLine, kCount, "Imported DXF: "},
      {"soundings.xyz", sondarix_test::LargeXyz(kCount), "soundings", stPoint, kCount, "Imported XYZ: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, c.text);
    int ticks = 0;
    std::set<QString> stages;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      ++ticks;
      for (QProgressDialog* shown : FNav->findChildren<QProgressDialog*>())
        if (shown->isVisible()) stages.insert(shown->labelText());
    });
    timer.start(20);
    Import(path);
    timer.stop();
    EXPECT_GE(ticks, 5) << "the window thread was held up by the import";
    const QString name = QString::fromStdString(c.file);
    bool named = !stages.empty();
    for (const QString& stage : stages)
      named = named && (stage == "Reading " + name || stage == "Drawing " + name);
    EXPECT_TRUE(named) << "stages seen: " << QStringList(stages.begin(), stages.end()).join(", ").toStdString();
    TTavmorCanvas& canvas = *FNav->fcad;
    const int32_t layer = canvas.LayerFindByName(QString::fromStdString(c.layer));
    int shapes = 0;
    for (const auto& shape : canvas.Shapes) shapes += shape->LayerId == layer && shape->TypeCode == c.type;
    EXPECT_EQ(shapes, c.shapes);
    EXPECT_NE(Events().find(Entry(c.event + path)), std::string::npos);
  }
}

TEST_F(ImportTest, CancelledDialogStillSetsUpTheWorkingLayers) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.CadClearShapes(-1);
  FNav->Import1Click();
  EXPECT_GE(canvas.LayerFindByName("~~Tavmor Vessel"), 0);
}
