// The merge and depth pages and the sound-velocity window driven through the
// dialog seam: where the processed file goes and the question before replacing
// it, nothing written when no record can be made, the controls restored after
// a bad setting, the table loaded from a file with a byte-order mark, and the
// depth records filling the TM tab's geographic grid. The logs are read and
// merged on a worker thread: the window keeps running meanwhile, Cancel
// leaves everything as it was, and the log memos edit their lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QTimer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <atomic>
#include <fstream>
#include <future>
#include <utility>

#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/merge/TLogMemo.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix/files/TfSV.h"
#include "platform/AtomicFileWriter.h"
#include "platform/NumberText.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/FullDisk.h"

namespace {

const std::string kGga =
    "2024-05-06 101530000 $GPGGA,101530.00,4000.000,S,02900.000,W,4,08,0.9,5.4,M,46.9,M,,*64\r\n"
    "2024-05-06 101530000 $GPRMC,ignored\r\n"
    "2024-05-06 101531000 $GPGGA,101531.00,4001.000,S,02902.000,W,4,08,0.9,5.4,M,46.9,M,,*64\r\n";
const std::string kSensor =
    "2024-05-06 101530500 $SDDPT,10.0,0.5*00\r\n"
    "2024-05-06 101530600 $SDMTW,12.0,C*00\r\n";

class MergePages : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    dialogs_->Clear();
  }
  // Runs the event loop until the page's work on the worker thread has ended.
  void Settle() {
    while (form().FileWorkRunning()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  void Click(QAbstractButton* button) {
    button->click();
    Settle();
  }
  // Loads both logs through the two buttons.
  void LoadLogs(const std::string& gga = kGga, const std::string& sensor = kSensor, const char* kind = "DPT") {
    form().SensorFormatString->setCurrentText(kind);
    dialogs_->QueueFile(QString::fromStdString(Write("run.log", gga)));
    Click(form().SpeedButton55);
    dialogs_->QueueFile(QString::fromStdString(Write("echo.log", sensor)));
    Click(form().SpeedButton56);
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
  QString LastMessage() const {
    for (auto call = dialogs_->Calls().rbegin(); call != dialogs_->Calls().rend(); ++call) {
      if (call->kind == DialogCall::kMessageDlg || call->kind == DialogCall::kShowMessage) return call->text;
    }
    return {};
  }
};

TEST_F(MergePages, LogFiltersKeepTheLinesHoldingTheSearchTextAndCountThem) {
  LoadLogs();
  EXPECT_EQ(form().GPSMemo->toPlainText().count('\n'), 2);
  EXPECT_EQ(form().GPSCount->text(), "GPS Data Count: 2");
  EXPECT_EQ(form().SonarCount->text(), "Sensor Data Count: 1");
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(Path("echo.log")));
  const FileDialogOptions& asked = dialogs_->Calls().front().file;
  EXPECT_EQ(asked.title, "GPS LOG FILE");
  // Keep Fix ",E,4," drops the western lines; the memo then is empty.
  form().SpeedButton59->click();
  EXPECT_EQ(form().GPSCount->text(), "GPS Data Count: 0");
  form().ZeroDepth->setCurrentText("");
  form().SpeedButton60->click();  // the empty item removes every sensor line
  EXPECT_EQ(form().SonarMemo->toPlainText(), "");
}

TEST_F(MergePages, ProcessWritesBesideTheGgaLogAndAsksBeforeReplacing) {
  LoadLogs();
  const std::string out = Path("run.log") + "+SENSOR.log.csv";
  Click(form().bConvertUTM);
  ASSERT_TRUE(Exists(out));
  const std::string text = Read(out);
  EXPECT_NE(text.find("\r\n-40 0.50000000 -29 1.00000000 -10.000 10.000 1500.000 Fix 4,"), std::string::npos);
  ASSERT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 1);
  EXPECT_EQ(dialogs_->Calls().back().text, QString::fromStdString(out));  // the written file
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 0);

  // A second run finds the file: No keeps it, Yes replaces it.
  Write("run.log+SENSOR.log.csv", "keep me");
  dialogs_->Clear();
  dialogs_->QueueAnswer(mrNo);
  Click(form().bConvertUTM);
  EXPECT_EQ(Read(out), "keep me");
  EXPECT_TRUE(LastMessage().contains("already exists"));
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
  dialogs_->QueueAnswer(mrYes);
  Click(form().bConvertUTM);
  EXPECT_EQ(Read(out).substr(0, 36), "Tavmor Echovane Automated Processing");
  EXPECT_TRUE(form().bConvertUTM->isEnabled());
  EXPECT_FALSE(fProgressBar->isVisible());
}

TEST_F(MergePages, ACancelledMergeWritesNothingWhileTheWindowKeepsRunning) {
  LoadLogs();
  const std::string out = Path("run.log") + "+SENSOR.log.csv";
  // The worker waits in its first write until the test lets it go.
  std::promise<void> writing, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> first{true};
  SetAtomicWriteCheck([&](std::string_view) {
    if (first.exchange(false)) {
      writing.set_value();
      released.wait();
    }
    return true;
  });
  form().bConvertUTM->click();
  writing.get_future().wait();
  EXPECT_TRUE(WindowRunsDuringWork());
  EXPECT_TRUE(fProgressBar->isVisible());
  EXPECT_EQ(fProgressBar->lWhat->text(), "Merging depth lines: 1");
  EXPECT_FALSE(form().bConvertUTM->isEnabled());
  form().bConvertUTM->click();  // a second Process waits its turn: nothing happens
  fProgressBar->bCancel->click();
  release.set_value();
  Settle();
  SetAtomicWriteCheck({});
  EXPECT_FALSE(Exists(out));
  // No temporary file is left beside the log either.
  EXPECT_EQ(QDir(dir_.path()).entryList({"*SENSOR*"}, QDir::Files | QDir::Hidden), QStringList{});
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
  EXPECT_TRUE(form().bConvertUTM->isEnabled());
  EXPECT_FALSE(fProgressBar->isVisible());

  // The next Process runs to its end.
  Click(form().bConvertUTM);
  EXPECT_TRUE(Exists(out));
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 1);
}

TEST_F(MergePages, ACancelledReadingLeavesTheMemoAsItWas) {
  LoadLogs();
  // A pipe: the reading waits until something opens its other end.
  const std::string slow = Path("slow.log");
  ASSERT_EQ(mkfifo(slow.c_str(), 0600), 0);
  dialogs_->QueueFile(QString::fromStdString(slow));
  form().SpeedButton55->click();
  EXPECT_TRUE(WindowRunsDuringWork());
  EXPECT_EQ(fProgressBar->lWhat->text(), "Reading slow.log");
  fProgressBar->bCancel->click();
  std::ofstream{slow}.close();  // lets the reading go on, to find it was cancelled
  Settle();
  EXPECT_EQ(form().GPSCount->text(), "GPS Data Count: 2");
  EXPECT_EQ(form().GPSMemo->toPlainText().count('\n'), 2);
  EXPECT_FALSE(fProgressBar->isVisible());
}

TEST_F(MergePages, LogMemosEditWholeLines) {
  TLogMemo& memo = *form().SonarMemo;
  memo.setPlainText("a\r\n\r\nb\rc\n");
  EXPECT_EQ(memo.toPlainText(), "a\n\nb\nc\n");  // typed empty lines are lines
  EXPECT_TRUE(memo.IsModified());

  memo.SetLines(std::make_shared<const LogText>(LogText{"1", "2", "3"}));
  EXPECT_FALSE(memo.IsModified());
  LogLinesModel& lines = *memo.Model();
  lines.setData(lines.index(1), "2", Qt::EditRole);  // an editor closed without a change
  EXPECT_FALSE(memo.IsModified());
  lines.setData(lines.index(1), "two", Qt::EditRole);
  EXPECT_TRUE(memo.IsModified());
  EXPECT_EQ(memo.toPlainText(), "1\ntwo\n3\n");

  QApplication::clipboard()->setText("x\r\ny\r\n");
  memo.setCurrentIndex(lines.index(0));
  memo.PasteLines();  // below the current line
  EXPECT_EQ(memo.toPlainText(), "1\nx\ny\ntwo\n3\n");
  memo.selectionModel()->clearSelection();
  for (int row : {1, 2, 4}) memo.selectionModel()->select(lines.index(row), QItemSelectionModel::Select);
  memo.CopyLines();
  EXPECT_EQ(QApplication::clipboard()->text(), "x\r\ny\r\n3\r\n");
  memo.DeleteLines();
  EXPECT_EQ(memo.toPlainText(), "1\ntwo\n");
  memo.clear();
  EXPECT_EQ(memo.toPlainText(), "");
}

TEST_F(MergePages, TypedGgaLinesAreSavedWhereTheUserChooses) {
  form().SensorFormatString->setCurrentText("DPT");
  // Pasted GGA lines: no log behind them.
  form().GPSMemo->setPlainText(QString::fromStdString(kGga).remove(QRegularExpression(".*GPRMC.*\r\n")));
  form().SonarMemo->setPlainText(QString::fromStdString(kSensor));
  Click(form().bConvertUTM);  // save dialog cancelled
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 1);
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
  const std::string chosen = Path("chosen.csv");
  dialogs_->QueueFile(QString::fromStdString(chosen));
  Click(form().bConvertUTM);
  EXPECT_TRUE(Exists(chosen));
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 1);
}

// A full disk: the message names the file and the system's reason, the old
// file stays and no temporary file is left, whether the records go into the
// file while they are made (beside the GGA log) or once the user has chosen it
// (typed GGA lines).
TEST_F(MergePages, AFullDiskIsReportedWithThePathAndTheSystemsText) {
  FullDisk disk(Path("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
  LoadLogs();
  dialogs_->QueueFile(QString::fromStdString(Write("disk/run.log", kGga)));
  Click(form().SpeedButton55);
  const std::string besideLog = Path("disk/run.log+SENSOR.log.csv"), chosen = Path("disk/chosen.csv");
  Write("disk/run.log+SENSOR.log.csv", "keep me");
  Write("disk/chosen.csv", "keep me too");
  disk.Fill();

  Click(form().bConvertUTM);
  EXPECT_EQ(LastMessage().toStdString(), "The file could not be written:\n" + besideLog + "\nNo space left on device");

  form().GPSMemo->setPlainText(form().GPSMemo->toPlainText());  // typed lines: the user chooses the file
  dialogs_->QueueFile(QString::fromStdString(chosen));
  dialogs_->QueueAnswer(mrYes);  // replace it
  Click(form().bConvertUTM);
  EXPECT_EQ(LastMessage().toStdString(), "The file could not be written:\n" + chosen + "\nNo space left on device");

  EXPECT_EQ(Read(besideLog), "keep me");
  EXPECT_EQ(Read(chosen), "keep me too");
  EXPECT_EQ(QDir(QString::fromStdString(Path("disk"))).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"chosen.csv", "filler", "run.log", "run.log+SENSOR.log.csv"}));
  EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
  EXPECT_TRUE(form().bConvertUTM->isEnabled());
}

TEST_F(MergePages, NothingIsWrittenWhenNoRecordCanBeMade) {
  struct Case {
    const char* kind;
    std::string sensor;
    std::string says;
    std::string gga = kGga;
  };
  // Undated fixes from 07:00, from 17:00 and from 07:00 the next morning,
  // and depths from 07:00, which find positions on either morning.
  const auto time = [](const char* hour, int second) {
    return QString("%1:00:%2").arg(hour).arg(second, 2, 10, QChar('0')).toStdString();
  };
  std::string twoMornings, morning;
  for (const char* hour : {"07", "17", "07"}) {
    for (int second = 0; second < 20; ++second) {
      twoMornings += "COM1 " + time(hour, second) +
                     ".000 $GPGGA,101530.00,4000.000,N,02900.000,E,4,08,0.9,5.4,M,46.9,M,,*64\r\n";
    }
  }
  for (int second = 0; second < 20; ++second) morning += "COM2 " + time("07", second) + ".500 $SDDPT,10.0,0.5*00\r\n";
  // Fixes a second from 07:00 and depths four a second, of which 80 in a row
  // are stamped each on an hour of its own.
  const auto at = [](int hour, int ms) {
    return QString("%1:%2:%3.%4")
        .arg(hour, 2, 10, QChar('0'))
        .arg(ms / 60000, 2, 10, QChar('0'))
        .arg(ms / 1000 % 60, 2, 10, QChar('0'))
        .arg(ms % 1000, 3, 10, QChar('0'))
        .toStdString();
  };
  std::string fixes, scattered;
  for (int second = 0; second < 120; ++second) {
    fixes += "COM1 " + at(7, second * 1000) + " $GPGGA,101530.00,4000.000,N,02900.000,E,4,08,0.9,5.4,M,46.9,M,,*64\r\n";
  }
  for (int quarter = 0; quarter < 400; ++quarter) {
    const int hour = quarter >= 100 && quarter < 180 ? 8 + quarter * 5 % 15 : 7;
    scattered += "COM2 " + at(hour, 500 + quarter * 250) + " $SDDPT,10.0,0.5*00\r\n";
  }
  // Fixes a second from 07:00, read 100 to 112 ms late, the clock set on
  // 30 s after 100 of them; depths four a second for 75 s before the set.
  std::string setLate, before;
  for (int second = 0; second < 120; ++second) {
    const int stamp = second * 1000 + 100 + second * 7 % 13 + (second >= 100 ? 30000 : 0);
    const std::string utc = QString("070%1%2").arg(second / 60).arg(second % 60, 2, 10, QChar('0')).toStdString();
    setLate += "COM1 " + at(7, stamp) + " $GPGGA," + utc + ".00,4000.000,N,02900.000,E,4,08,0.9,5.4,M,46.9,M,,*64\r\n";
  }
  for (int quarter = 0; quarter < 300; ++quarter) before += "COM2 " + at(7, 500 + quarter * 250) + " $SDDPT,10.0,0.5*00\r\n";
  const Case cases[] = {
      {" 3 ", "2024-05-06 101530500 $SDDPT,10.0,0.5 3 *00\r\n", "names no depth telegram"},
      {"DPT", "2024-05-06 111530500 $SDDPT,10.0,0.5*00\r\n", "Nothing was written"},  // never overlaps
      {"DPT", morning,
       "The GGA log and the sensor log cannot be put on one time scale.\n"
       "The sensor lines stamped from COM2 07:00:00.500 to COM2 07:00:19.500 find GGA positions at their times "
       "of day on two different days, and times of day alone cannot tell which day is theirs.\n"
       "Merge that part of the sensor log on its own with the GGA lines of its day, or log with dates.\n"
       "Nothing was written.",
       twoMornings},
      {"DPT", scattered,
       "The GGA log and the sensor log cannot be put on one time scale.\n"
       "Beside the sensor lines stamped from COM2 " +
           at(8 + 102 * 5 % 15, 500 + 102 * 250) + " to COM2 " + at(8 + 165 * 5 % 15, 500 + 165 * 250) +
           ", a log holds more stamps in a row, each garbled its own way, than can be told from its own time.\n"
           "Mend those stamps, or merge the sensor log without that part.\nNothing was written.",
       fixes},
      {"DPT", before,
       "The GGA log and the sensor log cannot be put on one time scale.\n"
       "The sensor lines stamped from COM2 07:00:00.500 to COM2 07:01:15.250 end before the GGA log's clock was "
       "set, and no setting of that clock shows in their stamps: stamped by the same PC, they pair with the fixes "
       "as stamped; stamped by another PC, with the fixes moved by that setting.\n"
       "If one PC stamped both logs, merge with the GGA log cut where the sensor log ends.\nNothing was written.",
       setLate},
      // Dated logs whose times meet only with the sensor PC's date a day back.
      {"DPT", "2024-05-07 101530500 $SDDPT,10.0,0.5*00\r\n",
       "No depth telegram found a position between two GGA lines.\n"
       "The sensor log's dates are 1 day ahead of the GGA log's: their times meet only that far apart. Check the "
       "date of either PC.\nNothing was written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    dialogs_->Clear();
    LoadLogs(c.gga, c.sensor, c.kind);
    Click(form().bConvertUTM);
    EXPECT_FALSE(Exists(Path("run.log") + "+SENSOR.log.csv"));
    EXPECT_TRUE(LastMessage().contains(QString::fromStdString(c.says))) << LastMessage().toStdString();
    EXPECT_EQ(dialogs_->Count(DialogCall::kShowInFileManager), 0);
    EXPECT_TRUE(form().bConvertUTM->isEnabled());
  }
}

TEST_F(MergePages, ABadSettingRestoresProcessAndTheProgressWindow) {
  LoadLogs();
  form().Tide->setText("1,5");
  EXPECT_THROW(form().bConvertUTMClick(), ConversionError);
  EXPECT_TRUE(form().bConvertUTM->isEnabled());
  EXPECT_FALSE(fProgressBar->isVisible());
  EXPECT_FALSE(Exists(Path("run.log") + "+SENSOR.log.csv"));
}

TEST_F(MergePages, UseSvpShowsTheTableWindowAndTheMergeReadsIt) {
  form().cSVP->click();
  EXPECT_TRUE(fSV->isVisible());
  EXPECT_FALSE(form().SV->isEnabled());
  EXPECT_EQ(fSV->windowTitle(), "Sound Velocity Profile");

  // "Load D,SV" with a UTF-8 file that starts with a byte-order mark.
  dialogs_->QueueFile(QString::fromStdString(Write("svp.txt", "\xEF\xBB\xBF" "0\t1450\r\n1\t1460\r\n")));
  fSV->SpeedButton55->click();
  EXPECT_EQ(fSV->mSVP->toPlainText(), "0\t1450\n1\t1460");
  fSV->mSVP->appendPlainText("oops\n2 1200");
  fSV->Button1->click();
  EXPECT_EQ(LastMessage(), "Check sound velocity at depth 2m.");
  EXPECT_EQ(fSV->mSVP->toPlainText(), "0\t1450\n1\t1460\n2 1200");

  LoadLogs(kGga, "2024-05-06 101530500 $SDDPT,1.2,0.5*00\r\n");
  Click(form().bConvertUTM);
  const std::string text = Read(Path("run.log") + "+SENSOR.log.csv");
  EXPECT_NE(text.find("Sound Velocity: SV Profile Used\r\n"), std::string::npos);
  EXPECT_NE(text.find(" -1.168 1.200 1460.000 Fix 4,"), std::string::npos);
  fSV->Close->click();
  EXPECT_FALSE(fSV->isVisible());
  form().cSVP->click();
  EXPECT_TRUE(form().SV->isEnabled());
}

TEST_F(MergePages, DepthRecordsFillTheGeographicGridOfTheTmTab) {
  const std::string records =
      "2024-05-06,10:15 41.12.3456N 029.45.6789,E,10,M,A\r\n"
      "2024-05-06,10:16 41.12.3456S 029.45.6789,W,11,M,A\r\n"
      "2024-05-06,10:17 no record here,M,A\r\n"
      "2024-05-06,10:18 41.00.0000N 029.00.0000,E,12,V\r\n";
  dialogs_->QueueFile(QString::fromStdString(Write("odc.csv", records)));
  form().SpeedButton61->click();
  EXPECT_EQ(form().ODCCount->text(), "GPS Data Count: 3");
  form().ODCTide->setText("0.5");
  form().SetActivePageIndex(9);
  form().SpeedButtonHB->click();
  EXPECT_EQ(form().TabDatum->currentWidget(), form().TabUTM);
  StringGridModel& grid = *form().utmDMS->Model();
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(1, 1), "41 12.34560000");
  EXPECT_EQ(grid.Cell(2, 1), "29 45.67890000");
  EXPECT_EQ(grid.Cell(3, 1), "-9.500");
  EXPECT_EQ(grid.Cell(1, 2), "-41 12.34560000");
  EXPECT_EQ(grid.Cell(2, 2), "-29 45.67890000");
  EXPECT_EQ(grid.Cell(3, 2), "-10.500");

  form().ODCTide->setText("x");
  EXPECT_THROW(form().SpeedButtonHBClick(), ConversionError);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(form().TempMemo->toPlainText(), "");
}

}  // namespace
