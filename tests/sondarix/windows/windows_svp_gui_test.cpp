// The sound-velocity profile window end to end: a probe file through the
// three steps, the memo files and their reload, the profile switch and the
// offsets window, the settings at every close (the main window's too), the
// limits on the maximum depth, the long lists edited as memos, and the graph
// editor handing back an edit.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/translation/TTavmorTranslation.h"
#include "sondarix/windows/SvpLinesView.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpLinesModel.h"
#include "sondarix/survey/SvpMemoFiles.h"
#include "tests/sondarix/SondarixTestEnv.h"

using sondarix_test::Sandbox;

namespace {

using Lines = std::vector<std::string>;

struct SvpWindowTest : ::testing::Test {
  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  std::unique_ptr<ScopedScriptedDialogs> dialogs;
  void SetUp() override {
    CreateStartDateFolders();
    windows = std::make_unique<ProgramWindows>();
    dialogs = std::make_unique<ScopedScriptedDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    windows.reset();
  }
  ScriptedDialogs& Dialogs() { return **dialogs; }
  // Ends the program's windows and starts them again, as the next run would.
  void Restart() {
    windows.reset();
    windows = std::make_unique<ProgramWindows>();
  }
  std::string WriteProbe(const Lines& lines) {
    const std::string path = Paths::Join({box.Root(), "probe.txt"});
    SaveStringList(path, lines);
    return path;
  }
  void LoadProbe(const Lines& lines) {
    Dialogs().QueueFile(QString::fromStdString(WriteProbe(lines)));
    fSVP->BitBtn1Click();
    Finish();
  }
  // Runs the event loop until the step under way has handed its result back.
  static void Finish() {
    while (fSVP->Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  static Lines List(const char* name) { return fSVP->ListLines(name)->ToVector(); }
  QString LastMessage() const { return (*dialogs)->Calls().empty() ? QString() : (*dialogs)->Calls().back().text; }
};

Lines Probe() {
  Lines lines = {"Probe 42 cast 7"};
  for (int metre = 0; metre <= 6; ++metre)
    lines.push_back("2024-05-06T10:15:30.000 " + IntToStr(1500 + metre) + ".000," + IntToStr(metre));
  return lines;
}

}  // namespace

TEST_F(SvpWindowTest, ThreeStepsSaveAndReloadAtTheNextStart) {
  fSVP->eMaxDepth->setText("10");
  LoadProbe(Probe());
  EXPECT_EQ(List("mRawSVData").size(), 8u);
  fSVP->bRawToSVVClick();
  Finish();
  EXPECT_EQ(List("mRawSVExtracted")[6], "6,1506.000");
  fSVP->bSVVtoAveragedSVClick();
  Finish();
  const Lines averaged = TfSVP::MemoLines(fSVP->mSortedAveragedSV);
  ASSERT_EQ(averaged.size(), 11u);
  EXPECT_EQ(averaged[6], "6,1506.000,1");
  EXPECT_EQ(averaged[10], "10,1506.00,0");
  EXPECT_FALSE(fSVP->bSaveClose->isEnabled());
  fSVP->bAveragedSVtoSVPClick();
  const Lines column = TfSVP::MemoLines(fSVP->mSVPColumn);
  ASSERT_EQ(column.size(), 11u);
  EXPECT_EQ(column[0], "1500.00");
  EXPECT_EQ(column[2], "1501.00");
  EXPECT_TRUE(fSVP->bSaveClose->isEnabled());

  fSVP->cUseSVP->setChecked(true);
  EXPECT_FALSE(Offsets->SV->isEnabled());
  EXPECT_EQ(Offsets->bSVP->text(), "SVP Profile Used");
  fSVP->show();
  fSVP->bSaveClose->click();
  EXPECT_FALSE(fSVP->isVisible());
  for (const char* name : kSvpMemoNames) {
    EXPECT_TRUE(Paths::FileExists(SvpProgramCopyPath(name))) << name;
    EXPECT_TRUE(Paths::FileExists(SvpDatedCopyPath(name, "2024-05-06"))) << name;
  }
  EXPECT_EQ(Sandbox::Read(SvpDatedCopyPath("mSVPColumn", "2024-05-06")).substr(0, 18), "1500.00\r\n1500.50\r\n");
  const IniFile ini(Paths::IniPath());
  EXPECT_TRUE(ini.ReadBool("SVP", "cUseSVP", false));
  EXPECT_EQ(ini.ReadString("SVP", "eMaxDepth", ""), "10");

  Restart();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), column);
  EXPECT_EQ(fSVP->eMaxDepth->text(), "10");
  EXPECT_TRUE(fSVP->cUseSVP->isChecked());
  EXPECT_FALSE(Offsets->SV->isEnabled());
  EXPECT_FALSE(fSVP->bSaveClose->isEnabled());  // a column step is needed in every run
}

// Editors save probe files with a byte-order mark; the first line is then a
// line like any other, here the only sample near the surface.
TEST_F(SvpWindowTest, AProbeFileWithAByteOrderMarkKeepsItsFirstLine) {
  const std::string samples = "2024-05-06T10:15:30.000 1500.000,0\r\n2024-05-06T10:15:31.000 1502.000,3\r\n";
  std::string utf16 = "\xFF\xFE";
  for (const char c : samples) utf16 += c, utf16 += '\0';
  fSVP->eMaxDepth->setText("3");
  for (const std::string& bytes : {"\xEF\xBB\xBF" + samples, utf16}) {
    const std::string path = Paths::Join({box.Root(), "probe.txt"});
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    Dialogs().QueueFile(QString::fromStdString(path));
    fSVP->BitBtn1Click();
    Finish();
    EXPECT_EQ(List("mRawSVData")[0], "2024-05-06T10:15:30.000 1500.000,0");
    fSVP->bRawToSVVClick();
    Finish();
    fSVP->bSVVtoAveragedSVClick();
    Finish();
    const int messages = Dialogs().MessageCount();
    fSVP->bAveragedSVtoSVPClick();
    EXPECT_EQ(Dialogs().MessageCount(), messages) << LastMessage().toStdString();
    EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), (Lines{"1500.00", "1500.00", "1500.00", "1500.50"}));
  }
  // A list file edited and saved the same way reads back as its lines.
  ASSERT_TRUE(WriteFileAtomic(SvpProgramCopyPath("mSVPColumn"), "\xEF\xBB\xBF" "1500.00\r\n1500.50\r\n"));
  Restart();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), (Lines{"1500.00", "1500.50"}));
}

// The long steps give the window back at once: while they work, the event
// loop (repaints, the map timer, the receivers) runs, a progress bar says
// what is being done and the steps cannot be started twice.
TEST_F(SvpWindowTest, LongStepsRunBesideTheWindowUnderAProgressBar) {
  Lines probe;
  for (int i = 0; i < 20000; ++i)
    probe.push_back("2024-05-06T10:15:30.000 " + IntToStr(1500 + i % 7) + ".000," + IntToStr(i % 11));
  Dialogs().QueueFile(QString::fromStdString(WriteProbe(probe)));
  fSVP->show();
  fSVP->bSaveClose->setEnabled(true);
  struct Step {
    QPushButton* button;
    const char* caption;
  };
  for (const Step& step : {Step{fSVP->BitBtn1, "Reading the probe file..."},
                           Step{fSVP->bRawToSVV, "Extracting sound velocities..."},
                           Step{fSVP->bSVVtoAveragedSV, "Averaging per metre..."}}) {
    step.button->click();
    EXPECT_TRUE(fSVP->Busy()) << step.caption;
    EXPECT_TRUE(fSVP->pbProgress->isVisible()) << step.caption;
    EXPECT_EQ(fSVP->lProgress->text(), step.caption);
    for (QPushButton* button : {fSVP->BitBtn1, fSVP->bRawToSVV, fSVP->bSVVtoAveragedSV, fSVP->bAveragedSVtoSVP,
                                fSVP->bGraph, fSVP->bSaveClose})
      EXPECT_FALSE(button->isEnabled()) << step.caption << " " << button->objectName().toStdString();
    Finish();
    EXPECT_FALSE(fSVP->pbProgress->isVisible()) << step.caption;
    EXPECT_TRUE(fSVP->bRawToSVV->isEnabled()) << step.caption;
  }
  EXPECT_TRUE(fSVP->bSaveClose->isEnabled());  // as it was before the steps
  EXPECT_EQ(List("mRawSVData").size(), 20000u);
  EXPECT_EQ(List("mRawSVExtracted").size(), 20000u);
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSortedAveragedSV), AverageSoundVelocities(List("mRawSVExtracted"), 200));
}

// The source and extracted lists are edited as memos: a bad probe line
// struck out or corrected, a line added, and the next step reads the lists
// as edited, as "Save && Close" keeps them. While a step works they take no
// edit.
TEST_F(SvpWindowTest, EditedListsAreWhatTheNextStepReads) {
  const std::string time = "2024-05-06T10:15:30.000 ";
  LoadProbe({time + "1500,0", time + "1349.9,1", time + "1501,2"});
  fSVP->show();
  SvpLinesView* source = fSVP->mRawSVData;
  const auto line = [](SvpLinesView* view, int row) { return view->model()->index(row, 0); };
  const auto extract = [] {
    fSVP->bRawToSVV->click();
    Finish();
  };
  // Without the edit the bad line is questioned.
  Dialogs().QueueAnswer(mrOk);
  extract();
  EXPECT_TRUE(LastMessage().startsWith("Value exceeds SV range! Please correct 1349.9 value at line 2"));
  const int messages = Dialogs().MessageCount();

  // Struck out: selected and Delete.
  source->setCurrentIndex(line(source, 1));
  QTest::keyClick(source, Qt::Key_Delete);
  EXPECT_EQ(List("mRawSVData"), (Lines{time + "1500,0", time + "1501,2"}));
  EXPECT_EQ(source->currentIndex().row(), 1);  // the next line, for the next Delete
  extract();
  EXPECT_EQ(Dialogs().MessageCount(), messages);
  EXPECT_EQ(List("mRawSVExtracted"), (Lines{"0,1500.000", "2,1501.000"}));

  // Corrected: F2, typed, Enter.
  QTest::keyClick(source, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(source->indexWidget(source->currentIndex()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), time + "1501,2");
  editor->setText(QString::fromStdString(time + "1502,3"));
  QTest::keyClick(editor, Qt::Key_Return);
  extract();
  EXPECT_EQ(List("mRawSVExtracted"), (Lines{"0,1500.000", "3,1502.000"}));

  // Added: Insert opens an empty line above the current one; a step started
  // while it is still open reads what was typed.
  source->setCurrentIndex(line(source, 0));
  QTest::keyClick(source, Qt::Key_Insert);
  editor = qobject_cast<QLineEdit*>(source->indexWidget(line(source, 0)));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->text().isEmpty());
  editor->setText(QString::fromStdString(time + "1499,1"));
  extract();
  EXPECT_EQ(List("mRawSVData"), (Lines{time + "1499,1", time + "1500,0", time + "1502,3"}));
  EXPECT_EQ(List("mRawSVExtracted"), (Lines{"1,1499.000", "0,1500.000", "3,1502.000"}));

  // The extracted list too: its line of depth 3 struck out before averaging.
  SvpLinesView* extracted = fSVP->mRawSVExtracted;
  extracted->setCurrentIndex(line(extracted, 2));
  QTest::keyClick(extracted, Qt::Key_Delete);
  fSVP->eMaxDepth->setText("1");
  fSVP->bSVVtoAveragedSV->click();
  Finish();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSortedAveragedSV), (Lines{"0,1500.000,1", "1,1499.000,1"}));

  // No edit while a step works on the lists.
  fSVP->bRawToSVV->click();
  ASSERT_TRUE(fSVP->Busy());
  source->setCurrentIndex(line(source, 0));
  QTest::keyClick(source, Qt::Key_Delete);
  QTest::keyClick(source, Qt::Key_Insert);
  QTest::keyClick(source, Qt::Key_F2);
  EXPECT_EQ(source->indexWidget(line(source, 0)), nullptr);
  EXPECT_FALSE(fSVP->SourceLines->setData(line(source, 0), "x"));
  Finish();
  EXPECT_EQ(List("mRawSVData").size(), 3u);

  // Every line at once; "Save && Close" keeps the lists as edited.
  extracted->selectAll();
  QTest::keyClick(extracted, Qt::Key_Delete);
  EXPECT_TRUE(List("mRawSVExtracted").empty());
  fSVP->BitBtn2Click();
  EXPECT_EQ(Sandbox::Read(SvpProgramCopyPath("mRawSVData")),
            time + "1499,1\r\n" + time + "1500,0\r\n" + time + "1502,3\r\n");
  EXPECT_EQ(Sandbox::Read(SvpProgramCopyPath("mRawSVExtracted")), "");
}

TEST_F(SvpWindowTest, TheMainWindowsCloseStoresTheSwitch) {
  fSVP->mSVPColumn->setPlainText("1500.00");
  fSVP->cUseSVP->setChecked(true);
  fSVP->show();
  FNav->close();
  EXPECT_TRUE(fSVP->isVisible());
  EXPECT_TRUE(IniFile(Paths::IniPath()).ReadBool("SVP", "cUseSVP", false));
}

TEST_F(SvpWindowTest, SwitchNeedsAColumnAndSpeaksTheLanguage) {
  fSVP->mSVPColumn->setPlainText("  \n\t");
  fSVP->cUseSVP->setChecked(true);
  EXPECT_FALSE(fSVP->cUseSVP->isChecked());
  EXPECT_TRUE(Offsets->SV->isEnabled());
  EXPECT_EQ(Offsets->bSVP->text(), "Single SV Used");
  EXPECT_EQ(LastMessage(), "SVP Column is empty. Please load or create an SVP profile first.");

  Translation->SetLanguage("tr");
  fSVP->mSVPColumn->setPlainText("1500.00");
  fSVP->cUseSVP->setChecked(true);
  EXPECT_EQ(Offsets->bSVP->text(), QString::fromUtf8("Ses Hızı Profili Devrede"));
  fSVP->cUseSVP->setChecked(false);
  EXPECT_EQ(Offsets->bSVP->text(), QString::fromUtf8("Tek Ses Hızı Değeri"));
  EXPECT_TRUE(Offsets->SV->isEnabled());
}

TEST_F(SvpWindowTest, ExtractionWarningsAndColumnStops) {
  LoadProbe({"2024-05-06T10:15:30.000 1500,0", "2024-05-06T10:15:30.000 1349.9,1",
             "2024-05-06T10:15:30.000 1501,2"});
  Dialogs().QueueAnswer(mrCancel);
  fSVP->bRawToSVVClick();
  Finish();
  EXPECT_EQ(LastMessage(), "Value exceeds SV range! Please correct 1349.9 value at line 2 in source file. "
                           "This line will be skipped.");
  EXPECT_EQ(Dialogs().Calls().back().buttons, mbOKCancel);
  EXPECT_EQ(List("mRawSVExtracted"), Lines{"0,1500.000"});

  fSVP->eMaxDepth->setText("2");
  fSVP->mSortedAveragedSV->setPlainText("\n1,1500.00,1\n2,1500.00,1");
  fSVP->bAveragedSVtoSVPClick();
  EXPECT_EQ(LastMessage(), "SV value at 0 depth cannot be blank. Consider manually adding a value for 0 depth.Example 0,1500.");
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), (Lines{"", "", ""}));
  fSVP->mSortedAveragedSV->setPlainText("0,1500.00,1\n1,1700.00,1\n2,1500.00,1");
  fSVP->bAveragedSVtoSVPClick();
  EXPECT_EQ(LastMessage(), "SV value at 1 is out of range. Please check, correct retry.");
  EXPECT_TRUE(TfSVP::MemoLines(fSVP->mSVPColumn).empty());
  EXPECT_FALSE(fSVP->bSaveClose->isEnabled());
}

TEST_F(SvpWindowTest, MaximumDepthLimits) {
  fSVP->SetListLines("mRawSVExtracted", {"0,1500.000"});
  fSVP->mSortedAveragedSV->setPlainText("0,1500.000,1");
  fSVP->mSVPColumn->setPlainText("1500.00");
  // Out of range: refused before any list is emptied.
  fSVP->eMaxDepth->setText("1000000000");
  fSVP->bSVVtoAveragedSVClick();
  EXPECT_EQ(LastMessage(), "Max depth must be a whole number of metres from 0 to 12000.");
  fSVP->bAveragedSVtoSVPClick();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSortedAveragedSV), Lines{"0,1500.000,1"});
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), Lines{"1500.00"});
  // Not an integer: the class library's conversion error after emptying.
  fSVP->eMaxDepth->setText("20.5");
  EXPECT_THROW(fSVP->bAveragedSVtoSVPClick(), ConversionError);
  EXPECT_TRUE(TfSVP::MemoLines(fSVP->mSVPColumn).empty());
  EXPECT_THROW(fSVP->bSVVtoAveragedSVClick(), ConversionError);
  EXPECT_TRUE(TfSVP::MemoLines(fSVP->mSortedAveragedSV).empty());
}

TEST_F(SvpWindowTest, AutoDetectDefaultsAndDoubleClick) {
  fSVP->AutoDedetct1Click();
  EXPECT_EQ(LastMessage(), "No data loaded. Please load a file first.");
  LoadProbe({"Cast 3", "DEPTH;PRESSURE;SV", "1.0;1.1;1500.2"});
  fSVP->AutoDedetct1Click();
  EXPECT_EQ(fSVP->eSearchString->text(), "%*[^;];%lf;%lf");
  EXPECT_TRUE(fSVP->rDFirst->isChecked());
  EXPECT_TRUE(LastMessage().startsWith("Auto-detected format:\n- Header at line: 2\n- Delimiter: ;\n"));
  fSVP->bRawToSVVClick();
  Finish();
  EXPECT_EQ(List("mRawSVExtracted"), Lines{"1,1500.200"});

  fSVP->eMaxDepth->setText("50");
  fSVP->Defaults1Click();
  EXPECT_EQ(fSVP->eSearchString->text(), "%*23s %lf,%lf");
  EXPECT_EQ(fSVP->eMaxDepth->text(), "200");
  EXPECT_TRUE(fSVP->rSVFirst->isChecked());
  fSVP->eSearchString->setText("%lf");
  QTest::mouseDClick(fSVP->eSearchString, Qt::LeftButton);
  EXPECT_EQ(fSVP->eSearchString->text(), "%*23s %lf,%lf");
}

TEST_F(SvpWindowTest, DatedCopiesOneSpellingAndTheNewerWins) {
  fSVP->mSVPColumn->setPlainText("1500.00\n1501.00");
  fSVP->cUseSVP->setChecked(true);
  FNav->Save1Click();
  const std::string lower = SvpDatedCopyPath("mSVPColumn", "2024-05-06");
  EXPECT_EQ(Sandbox::Read(lower), "1500.00\r\n1501.00\r\n");
  const std::string upper = Paths::ChangeFileExt(lower, ".INI");
  EXPECT_FALSE(Paths::FileExists(upper));

  // A copy an earlier version wrote as ".INI", newer than the ".ini": taken.
  SaveStringList(upper, {"1490.00"});
  namespace fs = std::filesystem;
  fs::last_write_time(upper, fs::last_write_time(lower) + std::chrono::seconds(5));
  Restart();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), Lines{"1490.00"});
  fs::last_write_time(lower, fs::last_write_time(upper) + std::chrono::seconds(5));
  Restart();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), (Lines{"1500.00", "1501.00"}));
}

TEST_F(SvpWindowTest, SaveFailureKeepsTheWindowOpen) {
  fSVP->mSVPColumn->setPlainText("1500.00");
  fSVP->bSaveClose->setEnabled(true);
  fSVP->show();
  std::filesystem::remove_all(SessionSvpDir);
  SaveStringList(SessionSvpDir, {"a file where the folder was"});
  fSVP->bSaveClose->click();
  EXPECT_TRUE(fSVP->isVisible());
  EXPECT_EQ(LastMessage(), QString::fromStdString("Cannot create file \"" +
                                                  SvpDatedCopyPath("mRawSVData", "2024-05-06") + "\"."));
  EXPECT_FALSE(Paths::FileExists(SvpProgramCopyPath("mRawSVData")));
}

TEST_F(SvpWindowTest, GraphEditDeletesOnePointAndEveryOtherDepthKeepsItsVelocity) {
  fSVP->eMaxDepth->setText("4");
  fSVP->mSortedAveragedSV->setPlainText("0,1500.00,2\n1,1501.00,1\n2,1560.00,1\n3,1503.00,1\n4,1503.00,0");
  fSVP->mSVPColumn->setPlainText("1500.00");
  fSVP->bSaveClose->setEnabled(true);

  // Inside the modal editor: lasso the spike at depth 2, delete it, save.
  bool edited = false;
  QTimer::singleShot(0, [&] {
    TfSVPGraph* graph = fSVPGraph;
    QWidget* box = graph->PaintBox1;
    SvpGraphView v = graph->View;
    v.Width = box->width();
    v.Height = box->height();
    const int x = v.SVToX(1560), y = v.DepthToY(2);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(x - 20, y - 20));
    QTest::mouseMove(box, QPoint(x + 20, y - 20));
    QTest::mouseMove(box, QPoint(x + 20, y + 20));
    QTest::mouseMove(box, QPoint(x - 20, y + 20));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(x - 20, y + 20));
    EXPECT_EQ(graph->bDeleteSelected->text(), "Delete Selected (1)");
    graph->bDeleteSelected->click();
    EXPECT_EQ(graph->StringGrid1->rowCount(), 4);
    edited = true;
    graph->bSaveAndClose->click();
  });
  fSVP->bGraphClick();
  EXPECT_TRUE(edited);
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSortedAveragedSV),
            (Lines{"0,1500.00,2", "1,1501.00,1", "", "3,1503.00,1", "4,1503.00,0"}));
  EXPECT_TRUE(TfSVP::MemoLines(fSVP->mSVPColumn).empty());
  EXPECT_FALSE(fSVP->bSaveClose->isEnabled());
  EXPECT_EQ(LastMessage(), "Data updated. Please regenerate SVP Column.");

  // The column then uses depth 3's own velocity at depth 3.
  fSVP->bAveragedSVtoSVPClick();
  const Lines column = TfSVP::MemoLines(fSVP->mSVPColumn);
  ASSERT_EQ(column.size(), 5u);
  EXPECT_EQ(column[1], "1500.50");
  const double m2 = (1 * 1500.5 + 1501) / 2, m3 = (3 * m2 + 1503) / 4;
  EXPECT_EQ(column[3], FloatToStrF(m3, ffFixed, 15, 2));

  // Cancel changes nothing; an empty averaged list has nothing to graph.
  QTimer::singleShot(0, [] { fSVPGraph->bCancel->click(); });
  fSVP->bGraphClick();
  EXPECT_EQ(TfSVP::MemoLines(fSVP->mSVPColumn), column);
  fSVP->mSortedAveragedSV->clear();
  fSVP->bGraphClick();
  EXPECT_EQ(LastMessage(), "No data to graph. Please process SVP data first.");
}
