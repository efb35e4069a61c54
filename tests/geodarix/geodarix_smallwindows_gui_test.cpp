// The small windows and grid commands of the main window: TM parameters and
// their labels, datum name typing, the report window's close, purge and
// regeneration of the conversion grids, column drags, the About window's link,
// the memos' TAB-separated columns.
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "geodarix/TClickableLabel.h"
#include "geodarix/TFormOutput.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TformAbout.h"
#include "geodarix/TmParams.h"
#include "geodarix/Globals.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix/files/TfSV.h"
#include "geodarix_windows_fixture.h"
#include "platform/IniFile.h"
#include "tests/support/TabColumns.h"

namespace {

using GeodarixSmallWindows = GeodarixWindowsTest;

TEST_F(GeodarixSmallWindows, TmParametersAreStoredAsTypedAndSummarisedInBothLabels) {
  Start();
  // First run without a settings file: the five edits are empty.
  EXPECT_EQ(form().GrPar->text(), "CM: RL: SF: FE: FN: (Click to Edit)");
  fTMParameters->CM->setText("51 30");
  fTMParameters->RL->setText("0");
  fTMParameters->SF->setText("1");
  fTMParameters->FE->setText("9500000");
  fTMParameters->FN->setText("0");
  QTimer::singleShot(0, fTMParameters, &QDialog::close);  // the title bar's close button
  form().GrParDblClick();
  EXPECT_EQ(form().GrPar->text(), "CM:51 30 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
  EXPECT_EQ(form().lUTMParametersShort->text(), form().GrPar->text());
  const IniFile ini(Paths::IniPath());
  EXPECT_EQ(ini.ReadString("UTM", "CentralMeridian", "?"), "51 30");
  EXPECT_EQ(ini.ReadString("UTM", "ReferenceLatidute", "?"), "0");
  EXPECT_EQ(ini.ReadString("UTM", "FalseEasting", "?"), "9500000");
  EXPECT_EQ(BuildTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                          fTMParameters->FN),
            "51.5 0 1 9500000 0");
  fTMParameters->RL->setText("-0 30");
  fTMParameters->CM->setText("no number");
  EXPECT_EQ(BuildTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                          fTMParameters->FN),
            "0 -0.5 1 9500000 0");
  // The next start reads them back.
  windows_.reset();
  Start();
  EXPECT_EQ(fTMParameters->CM->text(), "51 30");
  EXPECT_EQ(form().lUTMParametersShort->text(), "CM:51 30 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
}

TEST_F(GeodarixSmallWindows, DatumNamesBecomeCapitalsAsTheyAreTyped) {
  Start();
  fd->TargetDatumName->clear();
  QTest::keyClicks(fd->TargetDatumName, "ed50 tr");
  EXPECT_EQ(fd->TargetDatumName->text(), "ED50 TR");
  fd->TargetDatumName->setCursorPosition(4);
  QTest::keyClicks(fd->TargetDatumName, "x");
  EXPECT_EQ(fd->TargetDatumName->text(), "ED50X TR");
  EXPECT_EQ(fd->TargetDatumName->cursorPosition(), 5);
  // Loaded and restored names are kept as they are.
  fd->SourceDatumName->setText("mixed Case");
  EXPECT_EQ(fd->SourceDatumName->text(), "mixed Case");
}

// Every way out of a report shown as the estimations show it (modal) asks
// before the report is lost: Cancel keeps the window, No closes it and frees
// the report boxes. Escape used to hide it unasked, boxes left stuck.
TEST_F(GeodarixSmallWindows, EveryWayOutOfAReportAsksAndFreesTheReportBoxes) {
  Start();
  const QList<QCheckBox*> boxes = {form().ChkBoxAfn, form().ChkBoxSml, form().ChkBoxHlm};
  for (QCheckBox* box : boxes) {
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
  }
  const std::pair<const char*, std::function<void(TFormOutput&)>> ways[] = {
      {"title bar", [](TFormOutput& report) { report.close(); }},
      {"Exit", [](TFormOutput& report) { report.FileExit->trigger(); }},
      {"Escape", [](TFormOutput& report) { QTest::keyClick(report.HelmertMemo, Qt::Key_Escape); }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    for (QCheckBox* box : boxes) {  // as at start-up
      box->setChecked(true);
      box->setEnabled(false);
    }
    dialogs_->Clear();
    TFormOutput report(&form());
    report.HelmertMemo->setPlainText("report");
    bool keptOnCancel = false;
    bool stuckBeforeClose = false;
    QTimer::singleShot(0, &report, [&, leave = leave] {
      report.HelmertMemo->setFocus();
      dialogs_->QueueAnswer(mrCancel);
      leave(report);
      keptOnCancel = report.isVisible();
      stuckBeforeClose = form().ChkBoxAfn->isChecked() && !form().ChkBoxAfn->isEnabled();
      dialogs_->QueueAnswer(mrNo);
      leave(report);
      if (report.isVisible()) report.done(QDialog::Rejected);  // never left: end the test's loop
    });
    report.exec();
    EXPECT_TRUE(keptOnCancel);
    EXPECT_TRUE(stuckBeforeClose);
    ASSERT_EQ(dialogs_->Count(DialogCall::kMessageDlg), 2);
    EXPECT_EQ(dialogs_->Calls().front().text, "The data will be lost. Save it now?");
    for (QCheckBox* box : boxes) {
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
      EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
  }
}

// Besides the report window, the memos that show TAB-separated text (a sound
// velocity table and its help, depth telegrams) keep its columns apart.
TEST_F(GeodarixSmallWindows, MemosKeepTabSeparatedColumnsApart) {
  Start();
  for (QPlainTextEdit* memo : {fSV->mSVP, fSV->HelpMemo, form().ODCMemo}) {
    SCOPED_TRACE(memo->objectName().toStdString());
    memo->setPlainText("1234.5678\t1485.84\n-12345678.912\t1485.68\t0.5");
    EXPECT_TRUE(ColumnsStandApart(*memo->document()));
  }
}

TEST_F(GeodarixSmallWindows, PurgeAsksAndRegeneratesEveryConversionGrid) {
  Start();
  TStringGrid* old = form().utmEN;
  old->SetRowCount(40);
  old->SetCell(1, 5, "data");
  form().GPSMemo->setPlainText("log");
  dialogs_->QueueAnswer(mrNo);
  form().PurgeAllConversionTables1Click();
  EXPECT_EQ(form().utmEN, old);
  EXPECT_EQ(old->Cell(1, 5), "data");
  dialogs_->QueueAnswer(mrYes);
  form().PurgeAllConversionTables1Click();
  EXPECT_EQ(dialogs_->Calls().back().text, "Are you sure to delete all data in the conversion cells?");
  const std::pair<TStringGrid*, const char*> grids[] = {
      {form().ecefDMSgrd, "ID Latitude Longitude Height"}, {form().ecefECEFgrd, "No X Y Z"},
      {form().datumTrGrid1, "No Latitude Longitude Height"}, {form().datumTrGrid2, "No Latitude Longitude Height"},
      {form().utmDMS, "No Latitude Longitude Height"},       {form().utmEN, "No Easting Northing Elevation"},
      {form().grdEcef2, "No X Y Z"},                         {form().grdEcef3, "No X Y Z"},
      {form().affInput, "No Eeasting Northing Elevation"},   {form().affOutput, "No Easting Northing Elevation"},
      {form().SimilSourGrd, "No Easting Northing Elevation"}, {form().SimilTargGrd, "No Easting Northing Elevation"}};
  for (const auto& [grid, header] : grids) {
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->ColCount(), 4);
    std::string words;
    for (int c = 0; c < 4; ++c) words += (c ? " " : "") + grid->Cell(c, 0);
    EXPECT_EQ(words, header);
    EXPECT_EQ(grid->Cell(1, 5), "");
  }
  EXPECT_EQ(form().findChildren<TStringGrid*>("utmEN").size(), 1);
  EXPECT_EQ(form().GPSMemo->toPlainText(), "");
  EXPECT_EQ(form().utmEN->Color(), 12648384);
  EXPECT_EQ(form().ecefDMSgrd->Color(), 12648447);
  EXPECT_EQ(form().grdEcef3->Color(), 16768456);
}

TEST_F(GeodarixSmallWindows, ColumnDragsMoveTheDataUnderFixedHeaderWords) {
  Start();
  TStringGrid* grid = form().datumTrGrid2;
  grid->SetCell(0, 1, "P1");
  grid->SetCell(1, 1, "41.5");
  grid->SetCell(2, 1, "29.25");
  grid->SetCell(3, 1, "100");
  grid->horizontalHeader()->moveSection(1, 2);
  QApplication::processEvents();
  const char* const header[] = {"NO", "N/S(+/-)", "E/W(+/-)", "H"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Cell(c, 0), header[c]);
  EXPECT_EQ(grid->Cell(1, 1), "29.25");
  EXPECT_EQ(grid->Cell(2, 1), "41.5");

  // Only as many header cells as the fixed text has words are rewritten.
  TStringGrid* input = form().affInput;
  input->horizontalHeader()->moveSection(3, 0);
  EXPECT_EQ(input->Cell(0, 0), "No");
  EXPECT_EQ(input->Cell(2, 0), "Y(N)");
  EXPECT_EQ(input->Cell(3, 0), "Northing");

  TStringGrid* helmert = form().helmStrGrd;
  helmert->SetCell(4, 1, "4000000");
  helmert->horizontalHeader()->moveSection(4, 1);
  EXPECT_EQ(helmert->Cell(1, 0), "Xwgs");
  EXPECT_EQ(helmert->Cell(1, 1), "4000000");
}

TEST_F(GeodarixSmallWindows, AboutNamesTheVersionAndOpensTheWebPage) {
  Start();
  EXPECT_EQ(formAbout->Version->text(), "Version 3.0.3");
  emit formAbout->SoftName->Click();
  ASSERT_EQ(dialogs_->Count(DialogCall::kOpenUrl), 1);
  EXPECT_EQ(dialogs_->Calls().back().text, kMakerWebAddress);
}

}  // namespace
