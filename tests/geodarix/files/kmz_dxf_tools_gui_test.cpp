// The KMZ DXF tools page and the "KMZ" buttons driven through the dialog
// seam, and the drawing preview painted offscreen on an image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <future>
#include <thread>

#include "exchange/KmzArchive.h"
#include "geodarix/TClickableLabel.h"
#include "geodarix/TPaintBox.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/files/CadPreview.h"
#include "geodarix/files/PlacemarkFile.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "tests/geodarix/estimation/estimation_test_support.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/HeldFileWrite.h"
#include "tests/support/WaitLimit.h"

namespace {

const char* const kNoShift[7] = {"0", "0", "0", "0", "0", "0", "0"};

const std::string kKml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
    "<Placemark><name>P1, \"A\"</name><Point><coordinates>27.1,40.2,5</coordinates></Point></Placemark>\n"
    "<Placemark><name>road</name><LineString><coordinates>27,40 27.01,40.01 29.1, 41.2</coordinates>"
    "</LineString></Placemark>\n"
    "</Document></kml>\n";

class FakeTicks : public TickSource {
 public:
  uint32_t now = 1000;
  uint32_t GetTickCount() override { return now; }
};

class KmzDxfTools : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    DefineDatums("WGS84", "ED50", kNoShift);
    fTMParameters->CM->setText("27");
    fTMParameters->RL->setText("0");
    fTMParameters->SF->setText("0.9996");
    fTMParameters->FE->setText("500000");
    fTMParameters->FN->setText("0");
    dialogs_->Clear();
  }
  void TearDown() override {
    SetAtomicWriteCheck({});
    SetTickSource(nullptr);
    GeodarixWindowsTest::TearDown();
  }
  std::string Kmz(const char* name, const std::string& kml) { return Write(name, BuildKmzArchive("doc.kml", kml)); }
  void Open(const std::string& path) {
    dialogs_->QueueFile(QString::fromStdString(path));
    form().bKMZOpenClick();
    SettleFileWork();
  }
  Rows KmzRows() {
    Rows rows = GridRows(*form().grdKMZ->Model());
    rows.erase(rows.begin());
    return rows;
  }
  QString LastMessage() const {
    for (auto it = dialogs_->Calls().rbegin(); it != dialogs_->Calls().rend(); ++it)
      if (it->kind == DialogCall::kShowMessage || it->kind == DialogCall::kMessageDlg) return it->text;
    return {};
  }
  bool Exists(const std::string& path) const { return QFile::exists(QString::fromStdString(path)); }
  // Whether the event loop runs while the page's work is under way: a timer
  // set now fires before the work has ended.
  bool WindowRunsDuringWork() {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    while (!fired) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return form().FileWorkRunning();
  }
  // Starts a command whose work is held in its first file write on the
  // worker thread, checks the window meanwhile and lets the work end. A
  // command that writes on the window thread fails here instead of waiting.
  void HeldInItsWrite(const std::function<void()>& start, const QString& stage) {
    std::optional<HeldFileWrite> write(std::in_place);
    start();
    const bool held = write->WaitUntilHeld();
    EXPECT_TRUE(held);
    EXPECT_FALSE(write->WroteOnWindowThread());
    if (held) {
      EXPECT_TRUE(WindowRunsDuringWork());
      EXPECT_TRUE(fProgressBar->isVisible());
      // The window shows the work's step at its own pace.
      const auto until = std::chrono::steady_clock::now() + kWaitLimit;
      while (fProgressBar->lWhat->text() != stage && std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      EXPECT_EQ(fProgressBar->lWhat->text(), stage);
    }
    write->Release();
    SettleFileWork();
    write.reset();
    EXPECT_FALSE(fProgressBar->isVisible());
  }
  void Fill(TStringGrid* grid, const Rows& rows) { FillGrid(*grid->Model(), rows); }
};

// The placemarks fill the left panel; the datum box, the projection label and
// the preview share the right one, each panel's export button at its far edge.
TEST_F(KmzDxfTools, EachPanelHoldsItsOwnControls) {
  form().TabDatum->setCurrentWidget(form().tKMZTools);
  QApplication::processEvents();
  QWidget* left = form().Splitter3->widget(0);
  QWidget* right = form().Splitter3->widget(1);
  EXPECT_EQ(form().grdKMZ->parentWidget(), form().gKMZView);
  const std::vector<QWidget*> leftSide = {form().gKMZView, form().bKMZOpen, form().bKMZtoDXF};
  for (QWidget* widget : leftSide) EXPECT_TRUE(left->isAncestorOf(widget)) << widget->objectName().toStdString();
  const std::vector<QWidget*> rightSide = {form().eDatum7, form().lUTMParametersShort, form().gDXFView,
                                           form().bDXFOpen, form().bDXFtoKMZ};
  for (QWidget* widget : rightSide) EXPECT_TRUE(right->isAncestorOf(widget)) << widget->objectName().toStdString();
  const auto at = [&](QWidget* widget) { return widget->mapTo(form().tKMZTools, QPoint(0, 0)); };
  EXPECT_LT(at(form().bKMZOpen).x(), at(form().bKMZtoDXF).x());
  EXPECT_LT(at(form().bDXFtoKMZ).x(), at(form().bDXFOpen).x());
  EXPECT_LT(at(form().eDatum7).y(), at(form().lUTMParametersShort).y());
  EXPECT_LT(at(form().lUTMParametersShort).y(), at(form().pbCAD).y());
}

TEST_F(KmzDxfTools, KmzOpenFillsTheTableCaptionAndCsvThenExportsDxf) {
  const std::string kmz = Kmz("map.kmz", kKml);
  Open(kmz);
  EXPECT_EQ(KmzRows(), (Rows{{"POINT", "P1, \"A\"", "1", "27.1", "40.2", "5"},
                             {"LINE", "road", "2", "27", "40", "0"},
                             {"LINE", "road", "2", "27.01", "40.01", "0"},
                             {"LINE", "road", "2", "29.1", "", "0"}}));  // "41.2" alone is no tuple
  EXPECT_EQ(form().gKMZView->title(), "KMZ View - map.kmz (1 points, 1 lines, 0 polygons)");
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(kmz));
  EXPECT_EQ(Read(kmz + ".csv"),
            "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\nPOINT,\"P1, \"\"A\"\"\",1,27.1,40.2,5\r\n"
            "LINE,road,2,27,40,0\r\nLINE,road,2,27.01,40.01,0\r\nLINE,road,2,29.1,,0\r\n");

  // No datum named in the box: nothing written, and the user is told why.
  MarkDatumUnselected(form().eDatum7);
  form().bKMZtoDXFClick();
  SettleFileWork();
  EXPECT_FALSE(Exists(kmz + ".dxf"));
  EXPECT_TRUE(LastMessage().startsWith("The datum box names neither datum")) << LastMessage().toStdString();

  Select(form().eDatum7, false);
  EXPECT_EQ(form().eDatum7->text(), "ED50");
  form().Cad.CadZoom = 2;
  for (int pass = 0; pass < 2; ++pass) {
    dialogs_->Clear();
    form().bKMZtoDXFClick();
    SettleFileWork();
    // The second export writes the same file, whatever the status panel shows.
    ASSERT_TRUE(Exists(kmz + ".dxf"));
    EXPECT_FALSE(Exists(kmz + ".dxf.dxf"));
    EXPECT_EQ(LastMessage(), "DXF file created: " + QString::fromStdString(kmz) +
                                 ".dxf\n1 points, 1 lines, 0 polygons converted.\n"
                                 "UTM: CM=27, RL=0, SF=0.9996, FE=500000, FN=0");
    ASSERT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 1);
    EXPECT_EQ(dialogs_->Calls().back().text, QString::fromStdString(kmz + ".dxf"));
    EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(kmz + ".dxf"));
  }
  // The preview holds the three projected tuples; the broken one is left out; the view is kept.
  EXPECT_EQ(form().Cad.CadType, (std::vector<std::string>{"POINT", "LINE", "LINE"}));
  EXPECT_EQ(form().Cad.CadFeatureId, (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(form().Cad.CadX[1], "500000.000");
  EXPECT_EQ(form().Cad.CadZoom, 2);
  const std::string dxf = Read(kmz + ".dxf");
  EXPECT_NE(dxf.find("1\r\nP1, \"A\"\r\n"), std::string::npos);
  EXPECT_EQ(dxf.find("VERTEX", dxf.find("VERTEX", dxf.find("VERTEX") + 1) + 1), std::string::npos);
}

TEST_F(KmzDxfTools, ADxfThatCannotBeWrittenLeavesThePreviewAlone) {
  Select(form().eDatum7, true);
  const std::string kmz = Kmz("map.kmz", kKml);
  Open(kmz);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("map.kmz.dxf"));
  form().Cad.AddVertex(1, 2, "POINT", "7");
  // The error reaches the application's error dialog.
  form().bKMZtoDXFClick();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Count(DialogCall::kErrorBox), 1);
  EXPECT_EQ(form().Cad.CadFeatureId, std::vector<std::string>{"7"});
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
}

TEST_F(KmzDxfTools, OpenRefusesOtherFilesAndLeavesTheGridOnErrors) {
  Open(Kmz("map.kmz", kKml));
  const Rows before = KmzRows();
  // A document without placemarks said nothing and wrote an empty table over
  // the grid and into a CSV file; now it says so and leaves both alone.
  for (const char* name : {"none.kml", "none.kmz"}) {
    SCOPED_TRACE(name);
    const std::string empty = "<kml><Document><name>x</name><Placemark><name>p</name></Placemark></Document></kml>";
    const std::string path = std::string(name).ends_with(".kmz") ? Kmz(name, empty) : Write(name, empty);
    Open(path);
    EXPECT_EQ(LastMessage(), "No placemark with coordinates found in the file:\n" + QString::fromStdString(path));
    EXPECT_EQ(KmzRows(), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".csv")));
  }
  Open(Write("notes.txt", kKml));
  EXPECT_EQ(LastMessage(), "No KML content found in the file.");
  Open(Write("empty.kml", ""));
  EXPECT_EQ(LastMessage(), "No KML content found in the file.");
  // A damaged archive reaches the application's error dialog.
  const std::string good = BuildKmzArchive("doc.kml", kKml + std::string(5000, ' '));
  dialogs_->QueueFile(QString::fromStdString(Write("cut.kmz", good.substr(0, good.size() - 30))));
  form().bKMZOpenClick();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Count(DialogCall::kErrorBox), 1);
  EXPECT_EQ(KmzRows(), before);
  // Only "../x.kml": read from memory, nothing unpacked beside it.
  Open(Write("slip.kmz", BuildKmzArchive("../x.kml", kKml)));
  EXPECT_EQ(KmzRows(), before);
  EXPECT_FALSE(QFile::exists(QDir(dir_.path()).absoluteFilePath("../x.kml")));
  // A KML file with a UTF-16 byte-order mark.
  const QString utf16 = QString::fromStdString(kKml);
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(utf16.utf16()), static_cast<size_t>(utf16.size()) * 2);
  Open(Write("wide.kml", bytes));
  EXPECT_EQ(KmzRows(), before);
}

// An archive whose one entry inflates to more than the cap: zeros streamed
// through libzip, never held in memory.
zip_int64_t Zeros(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* left = static_cast<zip_uint64_t*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN: *left = kKmzTextCap + 4096; return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min(length, *left);
      std::memset(data, 0, n);
      *left -= n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

TEST_F(KmzDxfTools, AZipBombIsRefusedWithTheCapsMessage) {
  Open(Kmz("map.kmz", kKml));
  const Rows before = KmzRows();
  const std::string path = Path("bomb.kmz");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  zip_uint64_t left = 0;
  zip_source_t* source = zip_source_function(archive, Zeros, &left);
  ASSERT_GE(zip_file_add(archive, "doc.kml", source, 0), 0);
  ASSERT_EQ(zip_close(archive), 0);
  Open(path);
  EXPECT_EQ(LastMessage(), "The KML document in this archive is larger than 512 MB and was not read:\n" +
                               QString::fromStdString(path));
  EXPECT_EQ(KmzRows(), before);
}

const char* const kDrawing =
    "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n8\r\n0\r\n10\r\n500000\r\n20\r\n4450000\r\n"
    "0\r\nPOLYLINE\r\n8\r\nPOLYGONS\r\n66\r\n1\r\n0\r\nVERTEX\r\n10\r\n500000\r\n20\r\n4450000\r\n"
    "0\r\nVERTEX\r\n10\r\n501000\r\n20\r\n4450000\r\n0\r\nVERTEX\r\n10\r\n501000\r\n20\r\n4451000\r\n"
    "0\r\nSEQEND\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";

TEST_F(KmzDxfTools, DxfOpenFillsThePreviewAndExportsKmlOrARealKmz) {
  form().Cad.CadZoom = 5;
  const std::string drawing = Write("plan.dxf", kDrawing);
  dialogs_->QueueFile(QString::fromStdString(drawing));
  form().bDXFOpenClick();
  SettleFileWork();
  EXPECT_EQ(LastMessage(), "Loaded 4 vertices from DXF file.");
  EXPECT_EQ(form().Cad.CadZoom, 1);
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(drawing));

  const std::string kml = Path("plan.kml");
  // No datum named in the box: nothing written.
  MarkDatumUnselected(form().eDatum7);
  dialogs_->QueueFile(QString::fromStdString(kml));
  form().bDXFtoKMZClick();
  SettleFileWork();
  EXPECT_FALSE(Exists(kml));
  EXPECT_TRUE(LastMessage().startsWith("The datum box names neither datum"));

  Select(form().eDatum7, true);
  form().Status->SetPanelText(2, "something else (12 lines)");
  dialogs_->Clear();
  dialogs_->QueueFile(QString::fromStdString(kml));
  form().bDXFtoKMZClick();
  SettleFileWork();
  const DialogCall& save = dialogs_->Calls().front();
  EXPECT_EQ(save.file.title, "Save as KML/KMZ");
  EXPECT_EQ(save.file.filter, "KML Files (*.kml)|*.kml|KMZ Files (*.kmz)|*.kmz");
  EXPECT_EQ(save.file.fileName, QString::fromStdString(kml));
  EXPECT_EQ(LastMessage(), "KML file saved: " + QString::fromStdString(kml) +
                               "\n1 points, 0 lines, 1 polygons exported.");
  EXPECT_EQ(dialogs_->Calls().back().kind, DialogCall::kShowInFileManager);
  const std::string document = Read(kml);
  EXPECT_NE(document.find("<name>plan.kml</name>"), std::string::npos);
  EXPECT_NE(document.find("<name>Polygon_1</name>"), std::string::npos);

  // Replacing asks; No keeps the file.
  ASSERT_TRUE(WriteFileAtomic(kml, "keep"));
  dialogs_->QueueFile(QString::fromStdString(kml));
  dialogs_->QueueAnswer(mrNo);
  form().bDXFtoKMZClick();
  SettleFileWork();
  EXPECT_EQ(Read(kml), "keep");
  EXPECT_TRUE(LastMessage().startsWith("The file already exists:"));

  // A ".kmz" name writes a real archive of the same document.
  const std::string kmz = Path("plan.kmz");
  dialogs_->QueueFile(QString::fromStdString(kmz));
  form().bDXFtoKMZClick();
  SettleFileWork();
  std::string inside;
  ASSERT_EQ(ReadKmlText(kmz, inside), KmlTextRead::kRead);
  EXPECT_EQ(inside, document.substr(0, document.find("plan.kml")) + "plan.kmz" +
                        document.substr(document.find("plan.kml") + 8));
  EXPECT_EQ(LastMessage(), "KML file saved: " + QString::fromStdString(kmz) + "\n1 points, 0 lines, 1 polygons exported.");
}

// A large KML file is read and its CSV written, the placemarks projected and
// the DXF written, and the drawing taken back to KML, each on the worker
// thread while the window runs and shows the progress; the grid, the preview
// and the messages follow once the work is done.
TEST_F(KmzDxfTools, LargeFilesAreReadAndWrittenWhileTheWindowRuns) {
  constexpr int kPlacemarks = 20000;
  std::string kml = "<kml><Document>\n";
  for (int i = 0; i < kPlacemarks; ++i)
    kml += "<Placemark><name>P" + std::to_string(i) + "</name><LineString><coordinates>27." + std::to_string(i) +
           ",40.5 27.5,40." + std::to_string(i) + "</coordinates></LineString></Placemark>\n";
  kml += "</Document></kml>\n";
  const std::string path = Write("big.kml", kml);
  Select(form().eDatum7, true);

  HeldInItsWrite([&] {
    dialogs_->QueueFile(QString::fromStdString(path));
    form().bKMZOpen->click();
  }, "Writing big.kml.csv");
  EXPECT_EQ(form().grdKMZ->RowCount(), 2 * kPlacemarks + 1);
  EXPECT_EQ(form().gKMZView->title(), "KMZ View - big.kml (0 points, 20000 lines, 0 polygons)");
  EXPECT_TRUE(Exists(path + ".csv"));

  HeldInItsWrite([&] { form().bKMZtoDXF->click(); }, "Writing big.kml.dxf");
  EXPECT_TRUE(LastMessage().startsWith("DXF file created: " + QString::fromStdString(path) + ".dxf\n0 points, " +
                                       "20000 lines, 0 polygons converted."));
  EXPECT_EQ(form().Cad.Count(), size_t{2 * kPlacemarks});

  const std::string back = Path("back.kml");
  HeldInItsWrite([&] {
    dialogs_->QueueFile(QString::fromStdString(back));
    form().bDXFtoKMZ->click();
  }, "Writing back.kml");
  EXPECT_EQ(LastMessage(), "KML file saved: " + QString::fromStdString(back) + "\n0 points, 20000 lines, 0 polygons exported.");
  EXPECT_TRUE(Exists(back));
}

// A DXF reading that waits (a pipe nobody writes yet) keeps the window
// running; Cancel leaves the preview and the status as they were.
TEST_F(KmzDxfTools, ACancelledDxfReadingLeavesThePreview) {
  const std::string drawing = Write("plan.dxf", kDrawing);
  dialogs_->QueueFile(QString::fromStdString(drawing));
  form().bDXFOpen->click();
  SettleFileWork();
  ASSERT_EQ(form().Cad.Count(), 4u);
  dialogs_->Clear();
  const std::string slow = Path("slow.dxf");
  ASSERT_EQ(mkfifo(slow.c_str(), 0600), 0);
  // Writes the pipe once the test has cancelled, or after a while, so that a
  // reading on the window thread fails the test instead of waiting forever.
  std::promise<void> cancelled;
  std::thread writer([&slow, done = cancelled.get_future()] {
    done.wait_for(kWaitLimit);
    std::ofstream{slow} << kDrawing << kDrawing;
  });
  dialogs_->QueueFile(QString::fromStdString(slow));
  form().bDXFOpen->click();
  EXPECT_TRUE(WindowRunsDuringWork());
  EXPECT_TRUE(fProgressBar->isVisible());
  EXPECT_EQ(fProgressBar->lWhat->text(), "Reading slow.dxf");
  fProgressBar->bCancel->click();
  cancelled.set_value();  // lets the reading go on, to find it was cancelled
  writer.join();
  SettleFileWork();
  EXPECT_EQ(form().Cad.Count(), 4u);
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(drawing));
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_FALSE(fProgressBar->isVisible());
}

TEST_F(KmzDxfTools, KmzButtonsExportTheirOwnGrids) {
  Fill(form().datumTrGrid2, {{"No", "Latitude", "Longitude", "Height"}, {"R", "41", "29", "7"}});
  Fill(form().datumTrGrid1, {{"No", "Latitude", "Longitude", "Height"}, {"L", "40", "28", "1"}});
  // No file opened yet: the save dialog gives the base name.
  const std::string base = Path("right.txt");
  dialogs_->QueueFile(QString::fromStdString(base));
  form().SpeedButton72->click();
  EXPECT_EQ(dialogs_->Calls().front().file.title, "Save KMZ File");
  const std::string archive = Path("right.vxg.kmz");
  std::string kml;
  ASSERT_EQ(ReadKmlText(archive, kml), KmlTextRead::kRead);
  EXPECT_NE(kml.find("<name>R</name>"), std::string::npos);
  EXPECT_EQ(LastMessage(), "KMZ file created: " + QString::fromStdString(archive));
  EXPECT_EQ(dialogs_->Calls().back().kind, DialogCall::kOpenUrl);
  EXPECT_FALSE(Exists(Path("right.vxg.kml")));
  // utmEN is left alone.
  EXPECT_EQ(form().utmEN->Cell(0, 1), "");

  // With a file opened through the shared dialog, its name is the base; an
  // existing archive is replaced only on Yes.
  form().OpenDialog1.fileName = QString::fromStdString(base);
  dialogs_->Clear();
  dialogs_->QueueAnswer(mrNo);
  form().SpeedButton64->click();
  ASSERT_EQ(ReadKmlText(archive, kml), KmlTextRead::kRead);
  EXPECT_NE(kml.find("<name>R</name>"), std::string::npos);
  dialogs_->QueueAnswer(mrYes);
  form().SpeedButton64->click();
  ASSERT_EQ(ReadKmlText(archive, kml), KmlTextRead::kRead);
  EXPECT_NE(kml.find("<name>L</name>"), std::string::npos);
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 0);

  // A grid without a usable row: nothing at all.
  dialogs_->Clear();
  form().SpeedButton79->click();
  EXPECT_TRUE(dialogs_->Calls().empty());
}

// ---- preview -------------------------------------------------------------------------------

QImage Paint(const CadGeometryLists& model, int width = 200, int height = 150) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawCadGrid(model, painter, width, height);
  DrawCadEntities(model, painter, width, height);
  return image;
}

int CountColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

TEST(CadPreview, TheEmptyViewIsThe50PixelGridOnly) {
  const QImage image = Paint(CadGeometryLists{});
  const auto columnHasGrid = [&](int x) {
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  for (int x = 0; x < image.width(); ++x)
    EXPECT_EQ(columnHasGrid(x), x % 50 == 0 || image.pixel(x, 0) != qRgb(255, 255, 255)) << x;
  EXPECT_EQ(CountColour(image, qRgb(128, 128, 128)), 0);  // no frame, no labels
  EXPECT_GT(CountColour(image, qRgb(232, 232, 232)), 0);
  EXPECT_EQ(image.pixel(199, 75), qRgb(255, 255, 255));
}

TEST(CadPreview, OnePointSitsInTheCentreOfAFramedView) {
  CadGeometryLists model;
  model.AddVertex(1000, 2000, "POINT", "0");
  const CadView view = ComputeCadView(model, 200, 150);
  EXPECT_DOUBLE_EQ(view.scale, 110 / 1.2);  // a box of 1 x 1 grid unit
  const QImage image = Paint(model);
  EXPECT_EQ(image.pixel(100, 75), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(image.pixel(199, 149), qRgb(128, 128, 128));
  EXPECT_GT(CountColour(image, qRgb(255, 0, 0)), 20);
  EXPECT_LT(CountColour(image, qRgb(255, 0, 0)), 60);
}

TEST(CadPreview, PointsLinesAndPolygonsInTheirColours) {
  CadGeometryLists model;
  model.AddVertex(0, 0, "POINT", "0");
  model.AddVertex(0, 100, "LINE", "1");
  model.AddVertex(100, 100, "LINE", "1");
  model.AddVertex(100, 0, "POLYGON", "2");
  model.AddVertex(100, 50, "POLYGON", "2");
  model.AddVertex(50, 50, "LINE", "3");  // a new feature: no line from the polygon
  model.AddVertex(60, 50, "LINE", "3");
  const QImage image = Paint(model, 400, 400);
  const CadView view = ComputeCadView(model, 400, 400);
  EXPECT_EQ(image.pixel(view.Column(0), view.Row(0)), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(view.Column(50), view.Row(100)), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(view.Column(100), view.Row(25)), qRgb(0, 128, 0));
  EXPECT_EQ(image.pixel(view.Column(75), view.Row(75)), qRgb(255, 255, 255));  // polygon drawn open
  EXPECT_NE(image.pixel(view.Column(75), view.Row(50)), qRgb(0, 0, 255));
}

TEST(CadPreview, HugeAndNonFiniteValuesNeitherOverflowNorHang) {
  CadGeometryLists model;
  model.AddVertex(-1e308, -1e308, "LINE", "0");
  model.AddVertex(1e308, 1e308, "LINE", "0");
  model.AddVertex(0, 0, "POINT", "1");
  model.CadX.push_back("nan");
  model.CadY.push_back("1e999");
  model.CadType.push_back("POINT");
  model.CadFeatureId.push_back("2");
  Paint(model);
  model.CadPanX = std::nan("");
  Paint(model);
  CadGeometryLists far;
  far.AddVertex(1e300, 1e300, "POINT", "0");  // a step far below the coordinate's resolution
  far.CadZoom = 100;
  Paint(far);
  Paint(far, 10, 10);  // a view smaller than its margins
  EXPECT_EQ(CadView({1e300, 0, 0, 100, 100}).Column(1), 1 << 28);
  EXPECT_EQ(CadView({std::nan(""), 0, 0, 100, 100}).Row(1), -(1 << 28));
}

TEST(CadPreview, ZoomStaysWithinItsLimits) {
  CadGeometryLists model;
  for (int i = 0; i < 7; ++i) ZoomCadView(model, 120);
  EXPECT_NEAR(model.CadZoom, std::pow(1.2, 7), 1e-12);
  for (int i = 0; i < 100; ++i) ZoomCadView(model, 120);
  EXPECT_EQ(model.CadZoom, 100);
  for (int i = 0; i < 200; ++i) ZoomCadView(model, i % 2 == 0 ? 0 : -120);
  EXPECT_EQ(model.CadZoom, 0.1);
}

TEST_F(KmzDxfTools, WheelOverThePreviewZoomsAndMiddlePressesPanOrReset) {
  auto ticks = std::make_shared<FakeTicks>();
  SetTickSource(ticks);
  form().TabDatum->setCurrentWidget(form().tKMZTools);
  QApplication::processEvents();
  form().Cad.AddVertex(0, 0, "POINT", "0");
  form().Cad.AddVertex(100, 100, "POINT", "1");
  TPaintBox* box = form().pbCAD;

  bool handled = false;
  form().FormMouseWheel(120, box->mapToGlobal(QPoint(-5, 5)), handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(form().Cad.CadZoom, 1);
  form().FormMouseWheel(120, box->mapToGlobal(QPoint(5, 5)), handled);
  EXPECT_TRUE(handled);
  EXPECT_DOUBLE_EQ(form().Cad.CadZoom, 1.2);

  // A drag: the drawing follows the mouse.
  const double scale = ComputeCadView(form().Cad, box->width(), box->height()).scale;
  form().pbCADMouseDown(Qt::MiddleButton, 10, 10);
  EXPECT_TRUE(form().Cad.CadPanning);
  form().pbCADMouseMove(30, 0);
  EXPECT_DOUBLE_EQ(form().Cad.CadPanX, -20 / scale);
  EXPECT_DOUBLE_EQ(form().Cad.CadPanY, -10 / scale);
  form().pbCADMouseUp(Qt::MiddleButton, 30, 0);
  EXPECT_FALSE(form().Cad.CadPanning);
  form().pbCADMouseMove(60, 60);
  EXPECT_DOUBLE_EQ(form().Cad.CadPanX, -20 / scale);

  // 600 ms later: a second drag; 300 ms after that: the whole drawing again.
  ticks->now += 600;
  form().pbCADMouseDown(Qt::MiddleButton, 0, 0);
  EXPECT_TRUE(form().Cad.CadPanning);
  form().pbCADMouseUp(Qt::MiddleButton, 0, 0);
  ticks->now += 300;
  form().pbCADMouseDown(Qt::MiddleButton, 0, 0);
  EXPECT_EQ(form().Cad.CadZoom, 1);
  EXPECT_EQ(form().Cad.CadPanX, 0);
  EXPECT_EQ(form().Cad.CadPanY, 0);
  EXPECT_EQ(form().Cad.CadLastMiddleTick, 0u);
  form().pbCADMouseDown(Qt::RightButton, 0, 0);
  EXPECT_FALSE(form().Cad.CadPanning);
  // A third press starts a drag again.
  ticks->now += 100;
  form().pbCADMouseDown(Qt::MiddleButton, 0, 0);
  EXPECT_TRUE(form().Cad.CadPanning);
  // The paint box paints the model.
  const QImage shot = box->grab().toImage();
  EXPECT_GT(CountColour(shot, qRgb(255, 0, 0)), 0);
}

}  // namespace
