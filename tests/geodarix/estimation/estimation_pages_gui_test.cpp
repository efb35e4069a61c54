// The estimation pages of the main window driven through their handlers:
// loading control points, estimating, the first report, failures that leave
// the labels alone, grid application, the new-datum window and the settings
// file's close-restart round trip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "geodarix/Globals.h"
#include "geodarix/RichText.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TFormOutput.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/estimation/TFormEnterData.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/TabColumns.h"

namespace {

class EstimationPages : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    StartUnticked();
  }
  // The report boxes start ticked; tests that do not look at reports untick them.
  void StartUnticked() {
    Start();
    for (QCheckBox* box : {form().ChkBoxAfn, form().ChkBoxSml, form().ChkBoxHlm}) box->setChecked(false);
  }
  void Restart() {
    form().FormCloseQuery();
    windows_.reset();
    StartUnticked();
  }
  QString LastMessage() const {
    for (auto it = dialogs_->Calls().rbegin(); it != dialogs_->Calls().rend(); ++it)
      if (it->kind == DialogCall::kShowMessage || it->kind == DialogCall::kMessageDlg) return it->text;
    return {};
  }
};

const char* const kAffineFile =
    "No X(E)old Y(N)old X(E)new Y(N)new\n"
    "P1 0 0 1000 2000\n"
    "P2 100 0 1200 1950\n"
    "P3 0 100 1050 2200\n"
    "P4 100 100 1250.002 2150\n";

TEST_F(EstimationPages, AffineLoadEstimateAndApply) {
  const std::string path = Write("Control Points.TXT", kAffineFile);
  form().A0->setText("old");
  dialogs_->QueueFile(QString::fromStdString(path));
  form().SpeedButton54Click();
  EXPECT_EQ(form().AffineGr->RowCount(), 5);
  EXPECT_EQ(form().AffineGr->Cell(1, 0), "X(E)old");
  EXPECT_EQ(form().AffineGr->Cell(3, 4), "1250.002");
  EXPECT_EQ(form().A0->text(), "");
  EXPECT_EQ(form().AffFileName->text().toStdString(), path);  // letter case kept
  EXPECT_EQ(dialogs_->MessageCount(), 0);

  form().SpeedButton17Click();
  EXPECT_NE(form().A0->text(), "");
  EXPECT_TRUE(form().A1->text().startsWith("2.00001"));

  form().affInput->SetCell(0, 1, "Q1");
  form().affInput->SetCell(1, 1, "50");
  form().affInput->SetCell(2, 1, "50");
  form().affInput->SetCell(3, 1, "7.5");
  form().SpeedButton18Click();
  EXPECT_EQ(form().affOutput->Cell(0, 1), "Q1");
  EXPECT_EQ(form().affOutput->Cell(3, 1), "7.5");
  EXPECT_EQ(form().affOutput->RowCount(), form().affInput->RowCount());
  // Empty rows of the default grid are skipped, not blamed on the parameters.
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  form().SpeedButton19Click();
  EXPECT_EQ(form().affInput->Cell(1, 1), "50.000");
  EXPECT_EQ(form().affInput->Cell(2, 1), "50.000");
}

TEST_F(EstimationPages, AFileThatCannotBeOpenedIsNotShownAsLoaded) {
  form().A0->setText("kept");
  form().AffFileName->setText("/earlier/file.txt");
  const QString missing = dir_.filePath("missing.txt");
  dialogs_->QueueFile(missing);
  form().SpeedButton54Click();
  EXPECT_EQ(LastMessage(), "Error: The file could not be opened:\n" + missing);
  EXPECT_EQ(form().AffFileName->text(), "/earlier/file.txt");
  EXPECT_EQ(form().A0->text(), "kept");
  dialogs_->QueueFile(missing);
  form().SpeedButton52Click();
  EXPECT_EQ(LastMessage(), "Error: The file could not be opened:\n" + missing);
}

TEST_F(EstimationPages, GridApplicationMessages) {
  // Labels emptied by a control-point load: the parameters are blamed.
  form().SimilTargGrd->SetCell(1, 1, "stale");
  form().SimilSourGrd->SetCell(1, 1, "1");
  form().SimilSourGrd->SetCell(2, 1, "2");
  form().SpeedButton21Click();
  EXPECT_EQ(LastMessage(), "Please first calculate the transformation\nparameters. Than load a file into the cells.");
  EXPECT_EQ(form().SimilTargGrd->RowCount(), 9);
  EXPECT_EQ(form().SimilTargGrd->Cell(1, 1), "");
  // A cell that is not a number is named with its row; rows before it are written.
  for (QLabel* label : {form().aa0, form().aa1, form().bb0}) label->setText("0");
  form().bb1->setText("1");
  form().SimilSourGrd->SetCell(1, 3, "12,5");
  form().SimilSourGrd->SetCell(2, 3, "x");
  form().SpeedButton21Click();
  EXPECT_EQ(LastMessage(), "Row 3: '12,5' is not a valid floating point value");
  EXPECT_EQ(form().SimilTargGrd->Cell(1, 1), "1.000");
}

TEST_F(EstimationPages, SingularControlPointsWarnAndKeepTheLabels) {
  dialogs_->QueueFile(QString::fromStdString(Write("line.txt", "1 0 0 5 5\n2 1 1 6 6\n3 2 2 7 7\n4 3 3 8 8\n")));
  form().SpeedButton54Click();
  for (QLabel* label : {form().A0, form().A1, form().A2, form().B0, form().B1, form().B2}) label->setText("7");
  form().SpeedButton17Click();
  EXPECT_EQ(LastMessage(),
            "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.");
  EXPECT_EQ(form().B2->text(), "7");

  dialogs_->QueueFile(QString::fromStdString(Write("same.txt", "A 5 5 100 200\nB 5 5 101 201\nC 5 5 1 1\n")));
  form().SpeedButton53Click();
  form().bb1->setText("1.0002");
  form().SpeedButton20Click();
  EXPECT_EQ(LastMessage(),
            "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 2 pares of points.");
  EXPECT_EQ(form().bb1->text(), "1.0002");
}

TEST_F(EstimationPages, TooFewPointsAndEstimatesBeforeAnyLoad) {
  form().SpeedButton17Click();  // the empty rows of a fresh grid are no numbers
  EXPECT_EQ(LastMessage(),
            "Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum 3 pares of points.");
  dialogs_->QueueFile(QString::fromStdString(Write("two.txt", "header\nA 0 0 1 1\nB 1 0 2 1\n")));
  form().SpeedButton54Click();
  EXPECT_EQ(LastMessage(),
            "Warning: Incorrect coordinate file; \nThe file does not contain sufficient amount of points required.");
  form().SpeedButton17Click();
  EXPECT_EQ(LastMessage(), "Warning: There is no solution; \nThe minimum control points required are 3.");
  dialogs_->QueueFile(QString::fromStdString(Write("two.txt", "header\nA 0 0 1 1\nB 1 0 2 1\n")));
  form().SpeedButton53Click();
  EXPECT_EQ(LastMessage(), "This is a single solution. No adjustment can be done.");
}

TEST_F(EstimationPages, TheFirstReportIsShownAndClosingItUnticksTheReportBoxes) {
  windows_.reset();
  windows_ = std::make_unique<GeodarixWindows>();
  form().show();
  EXPECT_TRUE(form().ChkBoxSml->isChecked());
  EXPECT_FALSE(form().ChkBoxSml->isEnabled());
  dialogs_->QueueFile(QString::fromStdString(Write("sim.txt", "S1 0 0 10 20\nS2 1 0 11.2 18.4\nS3 0 1 11.6 21.2\n")));
  form().SpeedButton53Click();
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* report = qobject_cast<TFormOutput*>(QApplication::activeModalWidget());
    ASSERT_NE(report, nullptr);
    shown = report->HelmertMemo->toPlainText();
    dialogs_->QueueAnswer(mrNo);  // "The data will be lost. Save it now?"
    report->close();
  });
  form().SpeedButton20Click();
  EXPECT_TRUE(shown.startsWith("4 PARAMETERS 2-D SIMILARITY TRANSFORMATION CALCULATION REPORT\n\n"));
  EXPECT_TRUE(shown.endsWith("Rotation:\t53.130102354156\nScl. Fact:\t2"));
  EXPECT_EQ(form().bb0->text(), "53.130102354156");
  EXPECT_EQ(FormOutput, nullptr);
  for (QCheckBox* box : {form().ChkBoxAfn, form().ChkBoxSml, form().ChkBoxHlm}) {
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
  }
  form().SpeedButton20Click();  // no report now: nothing blocks
  EXPECT_EQ(form().bb1->text(), "2");
}

// The report's TAB-separated numbers each keep a column of their own in the
// report window: with the window's own tab stops, seven-digit coordinates
// with three decimals ran into each other. The saved report keeps its TABs.
TEST_F(EstimationPages, TheHelmertReportsColumnsStandApartAndTheSavedReportKeepsItsTabs) {
  windows_.reset();
  windows_ = std::make_unique<GeodarixWindows>();
  form().show();
  dialogs_->QueueFile(QString::fromStdString(
      Write("helmert.txt",
            "No Xwgs Ywgs Zwgs Xloc Yloc Zloc\n"
            "CP1 3635189.292 667144.765 5180854.437 3635105.292 667247.265 5180724.687\n"
            "CP2 3640123.456 690001.234 5176543.210 3640039.456 690103.734 5176413.460\n"
            "CP3 3620456.789 680123.456 5188765.432 3620372.789 680225.956 5188635.682\n"
            "CP4 3630000.125 700000.875 5181000.500 3629916.125 700103.375 5180870.750\n")));
  form().SpeedButton52Click();
  const std::string saved = Path("report.rtf");
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* report = qobject_cast<TFormOutput*>(QApplication::activeModalWidget());
    ASSERT_NE(report, nullptr);
    shown = report->HelmertMemo->toPlainText();
    EXPECT_TRUE(ColumnsStandApart(*report->HelmertMemo->document()));
    EXPECT_TRUE(report->SaveReport(QString::fromStdString(saved)));
    report->close();
  });
  form().SpeedButton23Click();
  EXPECT_TRUE(shown.contains("\nCP1\t3635189.292\t667144.765\t5180854.437\t3635105.292\t")) << shown.toStdString();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(saved, bytes));
  EXPECT_EQ(bytes, PlainTextToRtf(shown));
  EXPECT_EQ(RtfToPlainText(bytes), shown);
}

TEST_F(EstimationPages, HelmertEstimateAndSetAsNewDatumWithForwardParameters) {
  dialogs_->QueueFile(QString::fromStdString(
      Write("helmert.txt",
            "No Xwgs Ywgs Zwgs Xloc Yloc Zloc\n"
            "H1 4208746.000 2334952.500 4171137.250 4208830.000 2334850.000 4171267.000\n"
            "H2 4499916.000 2000102.500 3899870.250 4500000.000 2000000.000 3900000.000\n"
            "H3 3899916.000 2700102.500 4299870.250 3900000.000 2700000.000 4300000.000\n"
            "H4 4399916.000 2600102.500 3799870.250 4400000.000 2600000.000 3800000.000\n")));
  form().SpeedButton52Click();
  EXPECT_EQ(form().helmStrGrd->RowCount(), 5);
  form().SpeedButton23Click();
  EXPECT_EQ(form().dx->text(), "84.000");
  EXPECT_EQ(form().dy->text(), "-102.500");
  EXPECT_EQ(form().dz->text(), "129.750");
  EXPECT_EQ(form().scale->text(), "0.000");
  EXPECT_TRUE(form().BitBtnHelmert->isEnabled());

  fd->TargetDatumName->setText("WGS84");
  fd->WGSa->setText("6378137");
  fd->WGSf_1->setText("298.257223563");
  fd->SourceDatumName->setText("OLD");
  TFormEnterData enter(&form());
  enter.FormShow();
  EXPECT_EQ(enter.RBB->text(), "Overwrite B: OLD");
  enter.BitBtn1Click();
  EXPECT_EQ(LastMessage(), "Error: No address was identified to overwrite.");
  enter.RBB->setChecked(true);
  enter.RBBEnter();
  enter.BitBtn1Click();
  EXPECT_EQ(LastMessage(), "Error: Invalid datum name.");
  enter.NOD->setText("ED50 local");
  enter.NOD->setModified(true);
  enter.SMA->setText("6378388");
  enter.SMA->setModified(true);
  dialogs_->QueueAnswer(mrNo);
  enter.BitBtn1Click();
  EXPECT_EQ(LastMessage(), "Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?");
  EXPECT_EQ(fd->SourceDatumName->text(), "OLD");
  dialogs_->QueueAnswer(mrYes);
  enter.BitBtn1Click();
  // The datum takes the local datum to WGS 84: the opposite of the boxes.
  EXPECT_EQ(fd->SourceDatumName->text(), "ED50 local");
  EXPECT_EQ(fd->LOCa->text(), "6378388");
  EXPECT_EQ(fd->LOCdx->text(), "-84.000");
  EXPECT_EQ(fd->LOCdy->text(), "102.500");
  EXPECT_EQ(fd->LOCdz->text(), "-129.750");
  EXPECT_EQ(fd->LOCm->text(), "0.000");
  EXPECT_TRUE(fd->SourceDatumName->isModified());
  EXPECT_EQ(fd->TargetDatumName->text(), "WGS84");

  // A failed estimation disables the button again.
  form().helmStrGrd->SetCell(2, 2, "x");
  form().SpeedButton23Click();
  EXPECT_FALSE(form().BitBtnHelmert->isEnabled());
  EXPECT_EQ(form().dx->text(), "84.000");
}

// Every text control the settings file keeps, with a text of its own.
std::vector<std::pair<QLineEdit*, QString>> KeptEdits(TGeoForm& f) {
  std::vector<QLineEdit*> edits{f.AffFileName, f.SimilFileName, f.Datum1,   f.Datum2,   f.Datum3,  f.Datum4,
                                f.Datum5,      f.Datum6,        f.Datum7,   f.Datum8,   f.eDatum7, f.North,
                                f.East,        f.Height,        f.ECEFX,    f.ECEFY,    f.ECEFZ,   f.North1,
                                f.East1,       f.Height1,       f.North2,   f.East2,    f.Height2, f.North3,
                                f.East3,       f.Height3,       f.Easting,  f.Northing, f.ecefx2,  f.ecefy2,
                                f.ecefz2,      f.ecefx3,        f.ecefy3,   f.ecefz3};
  for (bool datumA : {true, false}) {
    const std::vector<QLineEdit*> datum =
        datumA ? std::vector<QLineEdit*>{fd->TargetDatumName, fd->WGSa, fd->WGSf_1, fd->WGSm, fd->WGSrx,
                                         fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz}
               : std::vector<QLineEdit*>{fd->SourceDatumName, fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx,
                                         fd->LOCry, fd->LOCrz, fd->LOCdx, fd->LOCdy, fd->LOCdz};
    edits.insert(edits.end(), datum.begin(), datum.end());
  }
  std::vector<std::pair<QLineEdit*, QString>> kept;
  for (QLineEdit* edit : edits) kept.emplace_back(edit, edit->objectName() + " 41 0 30.5");
  return kept;
}

std::vector<std::pair<QLabel*, QString>> KeptLabels(TGeoForm& f) {
  std::vector<std::pair<QLabel*, QString>> kept;
  for (QLabel* label : {f.A0, f.A1, f.A2, f.B0, f.B1, f.B2, f.aa0, f.aa1, f.bb0, f.bb1})
    kept.emplace_back(label, "-" + label->objectName() + ".25");
  return kept;
}

TEST_F(EstimationPages, CloseAndRestartRestoresEveryControl) {
  // Datum edits first: typing into the datum window resets the datum-name boxes.
  const auto edits = KeptEdits(form());
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) it->first->setText(it->second);
  for (const auto& [label, text] : KeptLabels(form())) label->setText(text);
  form().SensorFormatString->setCurrentText("DESO 25");
  form().ZeroDepth->setCurrentText("Yes");
  form().Splitter3->setSizes({300, form().Splitter3->width() - 300});  // a drag of the splitter
  form().TabDatum->setCurrentIndex(5);
  Restart();
  // The restore fills the datum-name boxes after the datum window, whose edits reset them.
  for (const auto& [edit, text] : KeptEdits(form())) EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
  for (const auto& [label, text] : KeptLabels(form())) EXPECT_EQ(label->text(), text);
  EXPECT_EQ(form().Lbb0->text(), "Rotation:");
  EXPECT_EQ(form().La0->text(), "A0:");
  EXPECT_EQ(form().SensorFormatString->currentText(), "DESO 25");
  EXPECT_EQ(form().ZeroDepth->currentText(), "Yes");
  EXPECT_EQ(form().TabDatum->currentIndex(), 5);
  Restart();  // page 7 never shown in between
  form().TabDatum->setCurrentIndex(7);
  QApplication::processEvents();
  EXPECT_EQ(form().Panel1->width(), 300);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Paths::IniPath(), bytes));
  EXPECT_NE(bytes.find("Scale=-bb0.25\r\nRotation=-bb1.25\r\n"), std::string::npos);
}

TEST_F(EstimationPages, FirstRunShowsEmptyControls) {
  EXPECT_EQ(form().A0->text(), "");
  EXPECT_EQ(form().bb1->text(), "");
  EXPECT_EQ(form().North->text(), "");
  EXPECT_EQ(form().SensorFormatString->currentText(), "");
  EXPECT_EQ(form().TabDatum->currentIndex(), 0);
  EXPECT_EQ(form().Laa0->text(), "Xsour. orj.:");
  form().TabDatum->setCurrentIndex(7);
  QApplication::processEvents();
  EXPECT_EQ(form().Panel1->width(), 444);
}

}  // namespace
