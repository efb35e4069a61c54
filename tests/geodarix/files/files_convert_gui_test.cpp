// The file buttons with files too large for a grid, driven through the dialog
// seam: the preview and the question, the streamed conversion with the
// window's commands disabled while it repaints, the TM/UTM/GK tab's status
// text, the input chosen as output, parameters checked before anything is
// written, and a write that fails part way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <cerrno>
#include <cstring>

#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/AtomicFileWriter.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/HeldFileWrite.h"
#include "tests/support/WaitLimit.h"

namespace {

const char* const kZero[7] = {"0", "0", "0", "0", "0", "0", "0"};
constexpr int kLines = 500001;

class ConvertButtons : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    DefineDatums("WGS84", "ED50", kZero);
    dialogs_->Clear();
  }
  void TearDown() override {
    SetAtomicWriteCheck({});
    GeodarixWindowsTest::TearDown();
  }
  // Two header lines, then points P1 .. P<count> of `line`'s form.
  std::string LargeFile(const std::string& name, const std::string& header, const char* format, int count) {
    std::string bytes = header;
    bytes.reserve(static_cast<size_t>(count) * 32);
    char line[96];
    for (int i = 1; i <= count; ++i) {
      std::snprintf(line, sizeof line, format, i);
      bytes += line;
    }
    return Write(name, bytes);
  }
  QString Q(const std::string& path) const { return QString::fromStdString(path); }
  const DialogCall& LastCall() const { return dialogs_->Calls().back(); }
};

TEST_F(ConvertButtons, ALargeFileIsPreviewedAskedAndStreamed) {
  Select(form().Datum3, true);
  Select(form().Datum4, true);
  const std::string input =
      LargeFile("big.txt", "Name,Lat,Lon,H\r\n\r\n", "P%d,41.5,29.25,10\r\n", kLines - 2);  // kLines in all
  const std::string output = Path("converted.csv");
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrYes);
  dialogs_->QueueFile(Q(output), 2);
  // Looks at the window at the first turn of its event loop once the
  // conversion has begun on the worker thread.
  bool ranDuringConversion = false, commandsEnabled = true, progressShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (ranDuringConversion || fProgressBar->lWhat->text() != "Converting big.txt") return;
    ranDuringConversion = form().FileWorkRunning();
    commandsEnabled = form().centralWidget()->isEnabled() || form().menuBar()->isEnabled();
    progressShown = fProgressBar->isVisible();
  });
  watch.start(0);
  form().sGeoFileOpen1->click();
  SettleFileWork();
  watch.stop();

  ASSERT_EQ(dialogs_->Calls().size(), 4u);
  EXPECT_EQ(dialogs_->Calls()[0].file.title, "Open Geographic Coordinate File");
  EXPECT_EQ(dialogs_->Calls()[1].caption, "Large File Detected");
  EXPECT_EQ(dialogs_->Calls()[1].text, "File has 500001 lines.\nFirst 5 lines shown for preview.\n\n"
                                       "Convert directly to Geographic file (forward datum transformation)?");
  EXPECT_EQ(dialogs_->Calls()[2].file.title, "Save Output Geographic File");
  EXPECT_EQ(LastCall().kind, DialogCall::kShowMessage);
  EXPECT_EQ(LastCall().text, "Conversion complete.\n499999 points converted.\nOutput: " + Q(output));
  EXPECT_TRUE(ranDuringConversion);
  EXPECT_FALSE(commandsEnabled);
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(form().centralWidget()->isEnabled());
  EXPECT_FALSE(fProgressBar->isVisible());
  EXPECT_EQ(form().SDtxt.title, "Save Output Geographic File");  // titles stay as set

  // The preview skipped the header lines and stays.
  ASSERT_EQ(form().datumTrGrid1->RowCount(), 6);
  EXPECT_EQ(form().datumTrGrid1->Cell(0, 1), "P1");
  EXPECT_EQ(form().datumTrGrid1->Cell(0, 5), "P5");
  EXPECT_EQ(form().datumTrGrid1->Cell(2, 5), "29.25000000");
  EXPECT_EQ(form().Status->Panels()[2].Text, Q(input) + " (500001 lines - PREVIEW ONLY)");
  const std::string bytes = Read(output);
  EXPECT_EQ(bytes.substr(0, 38), "P1,41.50000000,29.25000000,10.000\r\nP2,");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 499999);
}

// The conversion runs on the worker thread: the worker is held in its first
// write while the window's timers fire and the progress window shows what is
// done. Cancel there leaves the old file as it was, or no file, and nothing
// beside it. A conversion on the window thread fails here instead of waiting.
TEST_F(ConvertButtons, ALargeConversionRunsBesideTheWindowAndCancelWritesNothing) {
  Select(form().Datum3, true);
  Select(form().Datum4, false);
  const std::string input = LargeFile("big.txt", "", "P%d 41.5 29.25 10\n", kLines);
  for (const bool oldFile : {true, false}) {
    SCOPED_TRACE(oldFile ? "over an old file" : "a new file");
    const std::string output = Path("out.txt");
    QFile::remove(Q(output));
    if (oldFile) Write("out.txt", "old\r\n");
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    std::optional<HeldFileWrite> held(std::in_place);
    dialogs_->Clear();
    dialogs_->QueueFile(Q(input));
    dialogs_->QueueAnswer(mrYes);
    dialogs_->QueueFile(Q(output), 1);
    form().sGeoFileOpen1->click();
    // The file is counted and the question asked before the conversion starts.
    const auto until = std::chrono::steady_clock::now() + kWaitLimit;
    while (fProgressBar->lWhat->text() != "Converting big.txt" && std::chrono::steady_clock::now() < until)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(held->WaitUntilHeld());
    EXPECT_FALSE(held->WroteOnWindowThread());
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    while (!fired) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(form().FileWorkRunning());
    EXPECT_TRUE(fProgressBar->isVisible());
    EXPECT_EQ(fProgressBar->lWhat->text(), "Converting big.txt");
    EXPECT_TRUE(fProgressBar->bCancel->isVisible());
    EXPECT_FALSE(form().centralWidget()->isEnabled());
    fProgressBar->bCancel->click();
    held->Release();
    SettleFileWork();
    held.reset();
    if (oldFile)
      EXPECT_EQ(Read(output), "old\r\n");
    else
      EXPECT_FALSE(QFile::exists(Q(output)));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(dialogs_->MessageCount(), 1);  // the question only
    EXPECT_FALSE(fProgressBar->isVisible());
    EXPECT_TRUE(form().centralWidget()->isEnabled());
  }
}

TEST_F(ConvertButtons, TheTmTabEndsWithTheStatusTextAndMayReplaceItsInput) {
  Select(form().Datum5, true);
  Select(form().Datum6, true);
  fTMParameters->CM->setText("27");
  fTMParameters->FE->setText("500000");
  fTMParameters->FN->setText("0");
  fTMParameters->SF->setText("1");
  const std::string input = LargeFile("tm.txt", "", "P%d 0 27 5\n", kLines - 1);
  std::string withZero = Read(input) + "Z 0 0 1\n";  // 0, 0 is skipped on this tab
  ASSERT_TRUE(WriteFileAtomic(input, withZero));
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrYes);
  dialogs_->QueueFile(Q(input), 1);
  form().sGeoFileOpenClick();
  SettleFileWork();
  EXPECT_EQ(dialogs_->MessageCount(), 1);  // the question only
  EXPECT_EQ(form().Status->Panels()[2].Text, "Converted: " + Q(input));
  const std::string bytes = Read(input);
  EXPECT_EQ(bytes.substr(0, 30), "P1\t500000.000\t0.000\t5.000\r\nP2\t");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kLines - 1);
  EXPECT_EQ(bytes.find("Z\t"), std::string::npos);
}

TEST_F(ConvertButtons, NoOrCancelLeavesThePreview) {
  const std::string input = LargeFile("ecef.txt", "X Y Z\n", "%d 2 3\n", kLines - 1);
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrNo);
  form().bECEFFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 0);
  ASSERT_EQ(form().grdEcef2->RowCount(), 6);
  EXPECT_EQ(form().grdEcef2->Cell(1, 5), "5.000");

  Select(form().Datum7, true);
  Select(form().Datum8, false);
  dialogs_->Clear();
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrYes);
  dialogs_->QueueFile(QString());  // cancelled
  form().bECEFFileOpen2->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 1);
  EXPECT_EQ(LastCall().file.title, "Save Output ECEF File");
  EXPECT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(form().grdEcef3->RowCount(), 6);
}

TEST_F(ConvertButtons, ParametersAreCheckedBeforeTheSaveDialog) {
  const std::string input = LargeFile("grid.txt", "", "P%d 100 200 3\n", kLines);
  const std::string output = Write("kept.txt", "kept\r\n");
  struct Case {
    const char* name;
    std::function<void()> setUp;
    QToolButton* button;
    QString message;
  };
  const Case cases[] = {
      // The box is named by what the user sees: its group's title, its side and its page.
      {"no datum in a box", [] {}, form().sGeoFileOpen2,
       "The datum box \"Datum Name\" on the right of the page \"Datum Trans\" shows no datum "
       "(\"[CLICK TO SELECT DATUM]\").\nClick it to select a datum, then convert the file."},
      {"no datum in a left box",
       [this] {
         Select(form().Datum6, true);
         MarkDatumUnselected(form().Datum5);
       },
       form().sGeoFileOpen,
       "The datum box \"Datum Name\" on the left of the page \"TM/UTM/GK Trans\" shows no datum "
       "(\"[CLICK TO SELECT DATUM]\").\nClick it to select a datum, then convert the file."},
      {"affine parameters never computed",
       [this] { form().A0->setText("A0"); }, form().sUTMFileOpen1,
       "Please first calculate the transformation parameters."},
      {"singular affine set",
       [this] {
         for (auto [label, text] : {std::pair{form().A0, "0"}, {form().A1, "1"}, {form().A2, "2"}, {form().B0, "0"},
                                    {form().B1, "2"}, {form().B2, "4"}})
           label->setText(text);
       },
       form().sUTMFileOpen2, "The affine parameters cannot be inverted: their determinant is 0."},
      {"similarity scale 0",
       [this] {
         for (auto [label, text] :
              {std::pair{form().aa0, "1"}, {form().aa1, "2"}, {form().bb0, "30"}, {form().bb1, "0"}})
           label->setText(text);
       },
       form().sUTMFileOpen4, "The similarity parameters cannot be inverted: the scale factor is 0."},
  };
  Select(form().Datum3, true);
  MarkDatumUnselected(form().Datum4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    dialogs_->Clear();
    dialogs_->QueueFile(Q(input));
    dialogs_->QueueAnswer(mrYes);
    dialogs_->QueueFile(Q(output));
    c.button->click();
    SettleFileWork();
    EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 0);
    EXPECT_EQ(LastCall().text, c.message);
    EXPECT_EQ(Read(output), "kept\r\n");
  }
  // A regular similarity set converts from the source panel.
  form().bb1->setText("1");
  dialogs_->Clear();
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrYes);
  dialogs_->QueueFile(Q(output), 3);
  form().sUTMFileOpen3->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().text, "Conversion complete.\n500001 points converted.\nOutput: " + Q(output));
  EXPECT_EQ(Read(output).substr(0, 26), "P1 187.603 125.205 3.000\r\n");
}

TEST_F(ConvertButtons, AWriteThatFailsKeepsTheOldFileAndSaysSo) {
  Select(form().Datum1, true);
  Select(form().Datum2, true);
  const std::string input = LargeFile("geo.txt", "", "P%d 41 30 0 29 15 0 100\n", kLines);
  const std::string output = Write("old.txt", "old\r\n");
  int64_t written = 0;
  SetAtomicWriteCheck([&](std::string_view bytes) {
    written += std::count(bytes.begin(), bytes.end(), '\n');
    return written < 100000;
  });
  dialogs_->QueueFile(Q(input));
  dialogs_->QueueAnswer(mrYes);
  dialogs_->QueueFile(Q(output));
  form().sGeoFileOpen3->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().text.toStdString(), "Cannot write output file " + output + ": No space left on device");
  EXPECT_EQ(Read(output), "old\r\n");
  EXPECT_FALSE(fProgressBar->isVisible());
  EXPECT_TRUE(form().centralWidget()->isEnabled());
}

// A file whose read fails (a process's memory at address 0 gives EIO, for
// root too) is no empty file: the button says why and the grid and the old
// output stay as they were.
TEST_F(ConvertButtons, AReadThatFailsIsReportedWithThePath) {
  Select(form().Datum1, true);
  Select(form().Datum2, true);
  form().ecefDMSgrd->SetCell(1, 1, "kept");
  dialogs_->QueueFile("/proc/self/mem");
  form().sGeoFileOpen3->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().text, QString("Cannot read input file /proc/self/mem: ") + std::strerror(EIO));
  EXPECT_EQ(form().ecefDMSgrd->Cell(1, 1), "kept");
}

}  // namespace
