// Opening large files in the geodesy program's window, as the user meets it,
// beside a peer reading the same file in the same run:
//   - a 25 MB KML file of named points, tracks of 200 tuples and rings of
//     five (about 940,000 coordinate tuples) opened on the KMZ DXF Tools
//     page, from the click to the filled placemark grid (its CSV file
//     written), beside `ogrinfo -ro -al -q` reading every feature of it;
//   - a coordinate file of 3,000,000 lines opened on the TM page's projected
//     panel, from the click to the "Large File Detected" question (the line
//     count and the preview), beside `wc -l`;
//   - a coordinate file of 500,000 lines opened on the same panel, from the
//     click to the filled grid, beside `wc -l`.
// The window is offscreen with the page shown, its dialogs answered through
// the dialog seam; from the second run on, each file is opened over the
// grid of the one before. A 10 ms timer on the window thread notes the
// longest stretch in which the event loop did not run ("stall"). Each
// measurement runs RUNS times (default 3); the table gives the medians of
// the times and the longest stall of all runs; the peers' times include
// their start. Files go to a temporary folder that is removed.
//   geodarix_open_window_bench [runs]
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_process_memory.h"
#include "bench/geodarix_window_driver.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/TextFiles.h"

namespace {

constexpr size_t kKmlBytes = 25u << 20;
constexpr int kLargeLines = 3000000;
constexpr int kGridLines = 500000;

// Named points, lines of eight tuples and closed rings of five, in turn.
std::string PlacemarkKml() {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> lon(26, 44), lat(36, 42), height(0, 100);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
  char tuple[96];
  for (int i = 0; text.size() < kKmlBytes; ++i) {
    const double x = lon(random), y = lat(random);
    const auto add = [&](double dx, double dy, double z) {
      std::snprintf(tuple, sizeof tuple, "%.7f,%.7f,%.1f ", x + dx, y + dy, z);
      text += tuple;
    };
    switch (i % 3) {
      case 0:
        text += "<Placemark><name>PT" + std::to_string(i) + "</name><description>survey point</description>"
                "<Point><coordinates>";
        add(0, 0, height(random));
        text += "</coordinates></Point></Placemark>\n";
        break;
      case 1:
        text += "<Placemark><name>LINE" + std::to_string(i) + "</name><LineString><coordinates>";
        for (int k = 0; k < 200; ++k) add(k * 0.0001, k * 0.0001, 0);
        text += "</coordinates></LineString></Placemark>\n";
        break;
      default:
        text += "<Placemark><name>AREA" + std::to_string(i) +
                "</name><Polygon><outerBoundaryIs><LinearRing><coordinates>";
        for (int k = 0; k < 5; ++k) add(k == 1 || k == 2 ? 0.001 : 0, k == 2 || k == 3 ? 0.001 : 0, 0);
        text += "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>\n";
    }
  }
  return text + "</Document></kml>\n";
}

// A header line, then named easting, northing and height, comma separated.
std::string GridFile(int lines) {
  std::mt19937 random(lines);
  std::uniform_real_distribution<double> east(400000, 600000), north(4000000, 4600000), height(-50, 2500);
  std::string text = "No,Easting,Northing,Elevation\r\n";
  char line[128];
  for (int i = 1; i < lines; ++i) {
    std::snprintf(line, sizeof line, "P%d,%.3f,%.3f,%.3f\r\n", i, east(random), north(random), height(random));
    text += line;
  }
  return text;
}

// The wall seconds of a peer command, its output discarded.
double Peer(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return Seconds(start);
}

// Asks the question of a large file and notes when it was asked.
class TimedDialogs : public ScriptedDialogs {
 public:
  int MessageBox(const QString& text, const QString& caption, TMsgDlgButtons buttons) override {
    asked = true;
    return ScriptedDialogs::MessageBox(text, caption, buttons);
  }
  bool asked = false;
};

struct Step {
  const char* what;
  const char* peer;
  std::vector<double> ours{}, stall{}, theirs{};
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  auto dialogs = std::make_shared<TimedDialogs>();
  GeodarixWindowSession session(argc, argv, dialogs);
  TGeoForm& form = session.Form();
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string kml = dir.filePath("survey.kml").toStdString();
  const std::string large = dir.filePath("large.txt").toStdString();
  const std::string grid = dir.filePath("grid.txt").toStdString();
  if (!WriteFileAtomic(kml, PlacemarkKml()) || !WriteFileAtomic(large, GridFile(kLargeLines)) ||
      !WriteFileAtomic(grid, GridFile(kGridLines))) {
    return 1;
  }
  Step steps[3] = {{"KML into the placemark grid", "ogrinfo -ro -al -q"},
                   {"large file: count and preview", "wc -l"},
                   {"500,000 lines into a grid", "wc -l"}};
  StallWatch stalls;
  QElapsedTimer clock;
  // Clicks a button and waits, with the event loop running, until `done`.
  const auto timed = [&](Step& step, QToolButton* button, const std::function<bool()>& done) {
    QApplication::processEvents();
    stalls.Restart();
    clock.start();
    button->click();
    WaitFor(done);
    step.ours.push_back(static_cast<double>(clock.elapsed()) / 1000);
    step.stall.push_back(stalls.LongestSeconds());
    WaitFor([&] { return !form.FileWorkRunning(); });
  };
  int rows[3] = {0, 0, 0};
  for (int run = 0; run < runs; ++run) {
    dialogs->Clear();
    dialogs->QueueFile(QString::fromStdString(kml));
    form.TabDatum->setCurrentWidget(form.tKMZTools);
    timed(steps[0], form.bKMZOpen, [&] { return !form.FileWorkRunning(); });
    rows[0] = form.grdKMZ->RowCount() - 1;
    steps[0].theirs.push_back(Peer("ogrinfo -ro -al -q '" + kml + "'"));

    form.TabDatum->setCurrentWidget(form.TabUTM);
    dialogs->Clear();
    dialogs->asked = false;
    dialogs->QueueFile(QString::fromStdString(large));
    dialogs->QueueAnswer(mrNo);
    timed(steps[1], form.sUTMFileOpen, [&] { return dialogs->asked; });
    rows[1] = form.utmEN->RowCount() - 1;
    steps[1].theirs.push_back(Peer("wc -l '" + large + "'"));

    dialogs->Clear();
    dialogs->QueueFile(QString::fromStdString(grid));
    timed(steps[2], form.sUTMFileOpen, [&] { return !form.FileWorkRunning(); });
    rows[2] = form.utmEN->RowCount() - 1;
    steps[2].theirs.push_back(Peer("wc -l '" + grid + "'"));
  }
  std::printf("opening large files in the window, beside a peer reading the same file; medians of %d runs\n", runs);
  std::printf("%-31s %8s %9s %14s %19s %9s %8s\n", "", "rows", "window s", "longest stall", "peer", "peer s",
              "ratio");
  for (int i = 0; i < 3; ++i) {
    const Step& step = steps[i];
    const double ours = Median(step.ours), theirs = Median(step.theirs);
    std::printf("%-31s %8d %9.3f %14.3f %19s %9.3f %8.2f\n", step.what, rows[i], ours,
                *std::max_element(step.stall.begin(), step.stall.end()), step.peer, theirs, ours / theirs);
  }
  std::printf("goals: the window's event loop never waits more than 0.2 s (stall); the KML file in less time\n"
              "than ogrinfo reads it, the count and preview within 2 x wc -l; 500,000 lines into a grid within 1 s\n");
  return 0;
}
