// Opening a large file runs beside the window: while a KML file is read into
// the placemark grid, and while a coordinate file is counted and read into
// its grid, the window's event loop keeps running (a 20 ms timer fires), and
// the commands that would change what the work reads or end the program
// (opening another file, purging the grids, closing the window, Exit) are
// refused with a message. The grids then hold what the plain reading of the
// same file gives; Cancel, or Escape on the progress window, stops the work
// and leaves the grid as it was. Also built and run under the thread
// sanitizer.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/files/CoordinateReaders.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/PlacemarkCsv.h"
#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/StringGridModel.h"
#include "geodarix/files/TStringGrid.h"
#include "tests/geodarix/estimation/estimation_test_support.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/HeldFileWrite.h"
#include "tests/support/WaitLimit.h"

namespace {

const QString kRefused = "A file is still being read or written.\nWait until it is done, or cancel it, and try again.";

class OpenWork : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    ticks_.setInterval(20);
    QObject::connect(&ticks_, &QTimer::timeout, [this] { ++fired_; });
    ticks_.start();
  }
  void TearDown() override {
    ticks_.stop();
    GeodarixWindowsTest::TearDown();
  }
  // Runs the event loop until the 20 ms timer has fired twice more, or for the wait limit.
  bool TimerFires() {
    const int until = fired_ + 2;
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (fired_ < until && std::chrono::steady_clock::now() < deadline)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return fired_ >= until;
  }
  // Runs the event loop until the progress window shows `stage`, or for the wait limit.
  bool ShowsStage(const QString& stage) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (fProgressBar->lWhat->text() != stage && std::chrono::steady_clock::now() < deadline)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return fProgressBar->lWhat->text() == stage;
  }
  // While the work runs: every command that would change what it reads or
  // end the program is refused with the message, and asks nothing else.
  void OtherCommandsAreRefused(const std::string& another) {
    ASSERT_TRUE(form().FileWorkRunning());
    dialogs_->Clear();
    const bool toTray = form().CloseToTray1->isChecked();
    const std::function<void()> commands[] = {
        [&] {
          dialogs_->QueueFile(QString::fromStdString(another));
          form().bKMZOpen->click();
        },
        [&] {
          dialogs_->QueueFile(QString::fromStdString(another));
          form().sUTMFileOpen1->click();
        },
        [&] {
          dialogs_->QueueFile(QString::fromStdString(another));
          form().bDXFOpen->click();
        },
        [&] { form().PurgeAllConversionTables1->trigger(); },
        [&] { EXPECT_FALSE(form().close()); },
        [&] { form().Exit2->trigger(); },
    };
    int refused = 0;
    for (const auto& command : commands) {
      command();
      ++refused;
      ASSERT_EQ(dialogs_->Calls().size(), static_cast<size_t>(refused));
      EXPECT_EQ(dialogs_->Calls().back().kind, DialogCall::kShowMessage);
      EXPECT_EQ(dialogs_->Calls().back().text, kRefused);
    }
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().CloseToTray1->isChecked(), toTray);
    EXPECT_TRUE(form().FileWorkRunning());
    dialogs_->Clear();
  }

  QTimer ticks_;
  int fired_ = 0;
};

std::string PlacemarkDocument(int placemarks) {
  std::string kml = "<kml><Document>\n";
  for (int i = 0; i < placemarks; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0:
        kml += "<Placemark><name>P" + n + ", \"x\"</name><Point><coordinates>27." + n +
               ",40.5,3</coordinates></Point></Placemark>\n";
        break;
      case 1:
        kml += "<Placemark><name>L" + n + "</name><LineString><coordinates>27." + n + ",40.5 27.5,40." + n +
               "</coordinates></LineString></Placemark>\n";
        break;
      default:
        kml += "<Placemark><Polygon><outerBoundaryIs><LinearRing><coordinates>27,40 27.1,40 27." + n +
               ",40.1 27,40</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>\n";
    }
  }
  return kml + "</Document></kml>\n";
}

// The header and the rows of the placemark table that the scan of `kml` gives.
Rows PlacemarkRows(const std::string& kml) {
  Rows rows = {{"Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude"}};
  for (const PlacemarkRow& r : ScanPlacemarks(kml).rows)
    rows.push_back({r.type, r.name, r.feature, r.longitude, r.latitude, r.altitude});
  return rows;
}

// The KML file is read and scanned and the grid filled on the worker thread;
// the work is held in its CSV write while the window runs and refuses the
// other commands; then the grid and the CSV file are what the plain scan gives.
TEST_F(OpenWork, AKmlFileFillsThePlacemarkGridBesideTheWindow) {
  const std::string kml = PlacemarkDocument(30000);
  const std::string path = Write("big.kml", kml);
  const std::string another = Write("other.kml", PlacemarkDocument(3));
  const Rows expected = PlacemarkRows(kml);
  ASSERT_EQ(expected.size(), size_t{1 + 10000 + 20000 + 40000});
  {
    HeldFileWrite write;
    dialogs_->QueueFile(QString::fromStdString(path));
    form().bKMZOpen->click();
    // Waits with the window running until the work holds in its write.
    EXPECT_TRUE(ShowsStage("Writing big.kml.csv"));
    ASSERT_TRUE(write.WaitUntilHeld());
    EXPECT_TRUE(TimerFires());
    EXPECT_TRUE(fProgressBar->isVisible());
    OtherCommandsAreRefused(another);
    // The grid is not touched before the work hands back.
    EXPECT_EQ(form().grdKMZ->RowCount(), 2);
    write.Release();
    SettleFileWork();
  }
  EXPECT_FALSE(fProgressBar->isVisible());
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(GridRows(*form().grdKMZ->Model()), expected);
  EXPECT_EQ(form().gKMZView->title(), "KMZ View - big.kml (10000 points, 10000 lines, 10000 polygons)");
  StringGridModel grid(6, 1);
  FillGrid(grid, expected);
  EXPECT_EQ(Read(path + ".csv"), PlacemarkCsvText(grid));
}

// The coordinate file is first a link to a pipe: its count waits until the
// test writes the pipe, so the window is seen running and refusing the other
// commands meanwhile. The link then leads to a plain file of the same lines,
// which the points are read from; the grid holds what the plain reader gives.
TEST_F(OpenWork, ACoordinateFileIsCountedAndReadBesideTheWindow) {
  std::string lines = "No,Easting,Northing,Elevation\r\n";
  for (int i = 1; i <= 50000; ++i)
    lines += "P" + std::to_string(i) + "," + std::to_string(400000 + i) + ".25," + std::to_string(4000000 + i) +
             ".5,1" + std::to_string(i % 10) + "\r\n";
  const std::string plain = Write("plain.txt", lines);
  StringGridModel expected(4, 10);
  {
    auto cleared = ClearedGridCopy(*form().affInput->Model());
    ASSERT_EQ(LoadGridFile(plain, *cleared), CoordinateFileLoad::kLoaded);
    expected.SwapCells(*cleared);
  }
  const std::string pipe = Path("pipe"), link = Path("held.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink(pipe, link);
  std::promise<void> opened, counted, done;
  std::thread writer([&, count = counted.get_future(), end = done.get_future()] {
    // Returns once the count has opened the pipe.
    std::ofstream file(pipe);
    opened.set_value();
    count.wait_for(kWaitLimit);
    file << lines;
    file.close();
    // A reading on the window thread opens the pipe again for the points
    // and would wait for ever: it is answered once more.
    if (end.wait_for(kWaitLimit) == std::future_status::timeout) std::ofstream{pipe} << lines;
  });
  dialogs_->QueueFile(QString::fromStdString(link));
  form().sUTMFileOpen1->click();
  const bool beside = form().FileWorkRunning();
  if (beside) {
    std::future<void> open = opened.get_future();
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (open.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(plain, link);
    EXPECT_TRUE(TimerFires());
    EXPECT_TRUE(fProgressBar->isVisible());
    EXPECT_EQ(fProgressBar->lWhat->text(), "Counting the lines of held.txt");
    OtherCommandsAreRefused(plain);
  }
  counted.set_value();
  SettleFileWork();
  done.set_value();
  writer.join();
  EXPECT_TRUE(beside) << "the file was read on the window thread";
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(GridRows(*form().affInput->Model()), GridRows(expected));
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(link) + " (50001 lines)");
}

// Cancel while the file is counted: the grid, the status and the messages
// stay as they were.
TEST_F(OpenWork, CancelLeavesTheGridAsItWas) {
  FillGrid(*form().affInput->Model(), {{"No", "E", "N", "H"}, {"kept", "1", "2", "3"}});
  const Rows before = GridRows(*form().affInput->Model());
  const std::string pipe = Path("held.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::promise<void> cancelled;
  std::thread writer([&pipe, done = cancelled.get_future()] {
    done.wait_for(kWaitLimit);
    std::ofstream{pipe} << "P1 1 2 3\n";
  });
  dialogs_->QueueFile(QString::fromStdString(pipe));
  form().sUTMFileOpen1->click();
  EXPECT_TRUE(form().FileWorkRunning());
  fProgressBar->bCancel->click();
  cancelled.set_value();
  writer.join();
  SettleFileWork();
  EXPECT_EQ(GridRows(*form().affInput->Model()), before);
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(form().Status->Panels()[2].Text, "");
  EXPECT_FALSE(fProgressBar->isVisible());
}

// Escape on the progress window while a large KML file is read over a table
// already shown: the reading stops long before the file ends, the progress
// window stays on screen until the work has handed back, and the table, its
// caption and the messages stay as they were. The file is a pipe that the
// test keeps filling, so only a reading that stops ends early.
TEST_F(OpenWork, EscapeStopsAKmlReadingAndItsProgressStaysUntilTheHandBack) {
  dialogs_->QueueFile(QString::fromStdString(Write("shown.kml", PlacemarkDocument(3))));
  form().bKMZOpen->click();
  SettleFileWork();
  const Rows before = GridRows(*form().grdKMZ->Model());
  ASSERT_EQ(before.size(), 1u + 1 + 2 + 4);
  const QString caption = form().gKMZView->title();
  dialogs_->Clear();

  const std::string pipe = Path("large.kml");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  constexpr long long kFileSize = 256ll << 20;
  std::atomic<long long> written{0};
  std::thread writer([&pipe, &written] {
    // A reader that has gone makes a write fail rather than end the process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    // Opened once the work reads the pipe (for twenty seconds at most).
    int fd = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string document = PlacemarkDocument(3000);
    const std::string_view placemarks(document.data(), document.size() - std::strlen("</Document></kml>\n"));
    while (written < kFileSize) {
      const ssize_t n = ::write(fd, placemarks.data(), placemarks.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += n;
    }
    ::close(fd);
  });
  dialogs_->QueueFile(QString::fromStdString(pipe));
  form().bKMZOpen->click();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (written < (8ll << 20) && std::chrono::steady_clock::now() < deadline)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  EXPECT_TRUE(form().FileWorkRunning());
  EXPECT_TRUE(fProgressBar->isVisible());
  EXPECT_EQ(fProgressBar->lWhat->text(), "Reading large.kml");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(fProgressBar, &escape);
  bool hiddenBeforeTheHandBack = false;
  while (form().FileWorkRunning() && std::chrono::steady_clock::now() < deadline) {
    hiddenBeforeTheHandBack = hiddenBeforeTheHandBack || fProgressBar->isHidden();
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  writer.join();
  EXPECT_FALSE(form().FileWorkRunning());
  EXPECT_FALSE(hiddenBeforeTheHandBack);
  EXPECT_TRUE(fProgressBar->isHidden());
  EXPECT_LT(written, kFileSize) << "the reading went on to the end of the file";
  EXPECT_EQ(GridRows(*form().grdKMZ->Model()), before);
  EXPECT_EQ(form().gKMZView->title(), caption);
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(pipe + ".csv"));
}

}  // namespace
