// The conversion pages through their handlers: datum boxes and the parameter
// texts, the datum window and its files, single points, grid batches and
// their edge cases, the precision window and the progress window.
#include <QProgressBar>
#include <QTextEdit>

#include "geodarix/DatumBoxes.h"
#include "geodarix/EditColor.h"
#include "geodarix/FieldError.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TFormOutput.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix_windows_fixture.h"
#include "platform/NumberText.h"

namespace {

const char* const kZero[7] = {"0", "0", "0", "0", "0", "0", "0"};
const char* const kExampleB[7] = {"1.5", "0.1", "0.2", "0.3", "-84", "-107", "-120"};

class GeodarixConversions : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
  }
  void FillGrid(TStringGrid* grid, const std::vector<std::vector<std::string>>& rows) {
    grid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        grid->SetCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  }
};

TEST_F(GeodarixConversions, BoxesCycleThroughTheDatumNamesWithTheirColours) {
  DefineDatums("WGS84", "ED50", kZero);
  TClickableEdit* box = form().Datum3;
  EXPECT_EQ(box->text(), kUnselectedDatum);  // the values just typed unselected every box
  EXPECT_EQ(EditColor(box), clRed);
  const std::pair<const char*, TColor> clicks[] = {{"WGS84", clAqua}, {"ED50", clLime}, {"WGS84", clAqua}};
  for (const auto& [name, color] : clicks) {
    emit box->Click();
    EXPECT_EQ(box->text(), name);
    EXPECT_EQ(EditColor(box), color);
  }
  // Changing any datum value unselects the eight boxes but not the KMZ page's box.
  form().eDatum7->setText("WGS84");
  SetEditColor(form().eDatum7, clAqua);
  fd->LOCdz->setText("-121");
  for (TClickableEdit* b : {form().Datum1, form().Datum2, form().Datum3, form().Datum4, form().Datum5,
                            form().Datum6, form().Datum7, form().Datum8}) {
    EXPECT_EQ(b->text(), kUnselectedDatum);
    EXPECT_EQ(EditColor(b), clRed);
  }
  EXPECT_EQ(form().eDatum7->text(), "WGS84");
  EXPECT_EQ(EditColor(form().eDatum7), clAqua);
}

TEST_F(GeodarixConversions, EmptyAndEqualNamesBehaveAsTheBoxesCompareThem) {
  DefineDatums("", "ED50", kZero);
  TClickableEdit* box = form().Datum1;
  emit box->Click();
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(EditColor(box), clAqua);
  emit box->Click();
  EXPECT_EQ(box->text(), "ED50");

  DefineDatums("SAME", "SAME", kExampleB);
  Select(form().Datum3, true);
  emit form().Datum3->Click();
  EXPECT_EQ(form().Datum3->text(), "SAME");
  EXPECT_EQ(EditColor(form().Datum3), clAqua);
  Select(form().Datum4, true);
  // Equal names always pair as (A, B).
  const std::string params = BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, form().Datum3,
                                                  form().Datum4, fd->DatumAEdits(), fd->DatumBEdits());
  EXPECT_EQ(params.substr(params.find(" 6378388")),
            " 6378388 0.00336700336700337 1.5 0.1 0.2 0.3 -84 -107 -120");
}

TEST_F(GeodarixConversions, ParameterTextsOfTheExample) {
  DefineDatums("WGS84", "ED50", kExampleB);
  Select(form().Datum1, true);
  Select(form().Datum2, false);
  auto pair = [this](QLineEdit* one, QLineEdit* two) {
    return BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, one, two, fd->DatumAEdits(),
                                fd->DatumBEdits());
  };
  EXPECT_EQ(
      pair(form().Datum1, form().Datum2),
      "6378137 0.00335281066474748 0 0 0 0 0 0 0 6378388 0.00336700336700337 1.5 0.1 0.2 0.3 -84 -107 -120");
  EXPECT_EQ(
      pair(form().Datum2, form().Datum1),
      "6378388 0.00336700336700337 1.5 0.1 0.2 0.3 -84 -107 -120 6378137 0.00335281066474748 0 0 0 0 0 0 0");
  EXPECT_EQ(pair(form().Datum1, form().Datum1),
            "6378137 0.00335281066474748 0 0 0 0 0 0 0 6378137 0.00335281066474748 0 0 0 0 0 0 0");
  EXPECT_EQ(BuildEllipsoidPairParams(fd->TargetDatumName, fd->SourceDatumName, form().Datum1, form().Datum2,
                                     fd->WGSa, fd->WGSf_1, fd->LOCa, fd->LOCf_1),
            "6378137 0.00335281066474748 6378388 0.00336700336700337");
  // Names are compared exactly.
  form().Datum3->setText("wgs84");
  EXPECT_EQ(pair(form().Datum3, form().Datum2), "");
  form().Datum3->setText(kUnselectedDatum);
  EXPECT_EQ(pair(form().Datum3, form().Datum2), "");
}

TEST_F(GeodarixConversions, AParameterHoldingTwoNumbersIsRefusedByName) {
  DefineDatums("WGS84", "ED50", kExampleB);
  Select(form().Datum1, true);
  Select(form().Datum2, false);
  fd->LOCdx->setText("-84 5");
  Select(form().Datum1, true);
  Select(form().Datum2, false);
  try {
    BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, form().Datum1, form().Datum2,
                         fd->DatumAEdits(), fd->DatumBEdits());
    ADD_FAILURE() << "no error";
  } catch (const FieldError& error) {
    EXPECT_NE(std::string(error.what()).find("Datum B X Shift"), std::string::npos) << error.what();
  }
  // A datum that takes no part is not examined.
  EXPECT_NO_THROW(BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, form().Datum1, form().Datum1,
                                       fd->DatumAEdits(), fd->DatumBEdits()));
  // The handler shows the field and writes nothing.
  form().Height->setText("10");
  form().ECEFX->setText("keep");
  dialogs_->Clear();
  form().SpeedButton1Click();
  EXPECT_EQ(form().ECEFX->text(), "keep");
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_TRUE(dialogs_->Calls().back().text.contains("Datum B X Shift"))
      << dialogs_->Calls().back().text.toStdString();
  // So does a coordinate field.
  fd->LOCdx->setText("-84");
  Select(form().Datum1, true);
  Select(form().Datum2, false);
  form().Height->setText("10 5");
  dialogs_->Clear();
  form().SpeedButton1Click();
  EXPECT_EQ(form().ECEFX->text(), "keep");
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_TRUE(dialogs_->Calls().back().text.contains("Height"))
      << dialogs_->Calls().back().text.toStdString();
}

TEST_F(GeodarixConversions, SinglePointEdgeCases) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum3, true);
  Select(form().Datum4, true);
  form().North1->setText("-40.123456789");
  form().East1->setText("30.123456789");
  form().Height1->setText("10.123");
  form().SpeedButton5Click();
  EXPECT_EQ(form().North2->text(), "-40.12345679");
  EXPECT_EQ(form().East2->text(), "30.12345679");
  EXPECT_EQ(form().Height2->text(), "10.123");

  FormUnits->UDeg->setText("0");
  form().North1->setText("46  25  30.255");
  form().SpeedButton5Click();
  EXPECT_EQ(form().North2->text(), "46");
  FormUnits->UDeg->setText("5");
  form().SpeedButton5Click();
  EXPECT_EQ(form().North2->text(), "46.42507");

  // A box naming neither datum: nothing is written.
  form().North2->setText("untouched");
  form().Datum4->setText(kUnselectedDatum);
  form().SpeedButton5Click();
  EXPECT_EQ(form().North2->text(), "untouched");
}

TEST_F(GeodarixConversions, XyzPageMovesIntoAndOutOfADatumWithAShift) {
  const char* const shift[7] = {"0", "0", "0", "0", "100", "0", "0"};
  DefineDatums("WGS84", "SHIFTED", shift);
  Select(form().Datum7, true);
  Select(form().Datum8, false);
  form().ecefx2->setText("3785141.887");
  form().ecefy2->setText("2251681.373");
  form().ecefz2->setText("4597944.294");
  form().SpeedButton13Click();
  EXPECT_EQ(form().ecefx3->text(), "3785041.887");
  EXPECT_EQ(form().ecefy3->text(), "2251681.373");
  form().ecefx3->setText("3785041.887");
  form().SpeedButton14Click();
  EXPECT_EQ(form().ecefx2->text(), "3785141.887");
}

TEST_F(GeodarixConversions, PrecisionChangesApplyToTheNextConversionAndBadTextFails) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum1, true);
  Select(form().Datum2, true);
  form().North->setText("46.5");
  form().East->setText("30");
  form().Height->setText("10");
  FormUnits->UDist->setText("1");
  form().SpeedButton1Click();
  const QString x = form().ECEFX->text();
  EXPECT_EQ(x.size() - x.indexOf('.') - 1, 1) << x.toStdString();
  // A count the conversion does not write is not read.
  FormUnits->UDeg->setText("eight");
  form().ECEFX->clear();
  form().SpeedButton1Click();
  EXPECT_EQ(form().ECEFX->text(), x);
  FormUnits->UDist->setText("two");
  EXPECT_THROW(form().SpeedButton1Click(), ConversionError);
}

TEST_F(GeodarixConversions, GridBatchesKeepRowsInPlace) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum1, true);
  Select(form().Datum2, true);
  TStringGrid* source = form().ecefDMSgrd;
  TStringGrid* target = form().ecefECEFgrd;
  // Header only: the target is cleared to 9 rows and nothing converted.
  source->SetRowCount(1);
  target->SetCell(1, 3, "old");
  form().SpeedButton3Click();
  EXPECT_EQ(target->RowCount(), 9);
  EXPECT_EQ(target->Cell(1, 3), "");
  EXPECT_EQ(target->Cell(1, 0), "X");

  source->SetRowCount(10);
  FillGrid(source, {{"P1", "40", "30", "10"},
                    {"", "", "", ""},
                    {"P3", "41 30", "29 30 0", "0"},
                    {"bad", "40", "30", "1 2"},
                    {"noh", "40", "30", ""},
                    {"", "", "", ""},
                    {"P7", "-10.5", "-170", "-20.5"},
                    {"", "", "", ""},
                    {"", "", "", ""}});
  form().SpeedButton3Click();
  ASSERT_EQ(target->RowCount(), 10);
  for (int r : {1, 3, 7}) {
    EXPECT_EQ(target->Cell(0, r), source->Cell(0, r));
    EXPECT_TRUE(IsSingleNumber(target->Cell(1, r))) << r;
    EXPECT_EQ(target->Cell(3, r).substr(target->Cell(3, r).find('.')).size(), 4u) << target->Cell(3, r);
  }
  for (int r : {2, 4, 5, 6, 8, 9})
    for (int c = 0; c < 4; ++c) EXPECT_EQ(target->Cell(c, r), "") << r << " " << c;
  EXPECT_FALSE(fProgressBar->isVisible());

  // And back: the ECEF rows return to the geographic grid.
  form().SpeedButton4Click();
  EXPECT_EQ(source->Cell(1, 1), "40.00000000");
  EXPECT_EQ(source->Cell(2, 7), "-170.00000000");
  EXPECT_EQ(source->Cell(3, 7), "-20.500");
  EXPECT_EQ(source->Cell(0, 2), "");
}

TEST_F(GeodarixConversions, TmBatchesSkipOnlyEmptyRowsAndPassHeightsThrough) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum5, true);
  Select(form().Datum6, true);
  fTMParameters->CM->setText("0");
  fTMParameters->RL->setText("0");
  fTMParameters->SF->setText("1");
  fTMParameters->FE->setText("500000");
  fTMParameters->FN->setText("0");
  TStringGrid* geo = form().utmDMS;
  TStringGrid* grid = form().utmEN;
  FillGrid(geo, {{"origin", "0", "0", "h0"},
                 {"", "", "", ""},
                 {"p", "1", "1", "not a number"},
                 {"half", "1", "", "x"}});
  form().SpeedButton11Click();
  ASSERT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Cell(1, 1), "500000.000");  // latitude 0, longitude 0 is a real point
  EXPECT_EQ(grid->Cell(2, 1), "0.000");
  EXPECT_EQ(grid->Cell(3, 1), "h0");
  EXPECT_EQ(grid->Cell(3, 3), "not a number");
  EXPECT_EQ(grid->Cell(0, 2), "");
  EXPECT_EQ(grid->Cell(0, 4), "");

  // Back, with the grid's empty rows in between and at the end.
  grid->SetRowCount(9);
  form().SpeedButton12Click();
  ASSERT_EQ(geo->RowCount(), 9);
  EXPECT_EQ(geo->Cell(1, 1), "0.00000000");
  EXPECT_EQ(geo->Cell(2, 1), "0.00000000");
  EXPECT_EQ(geo->Cell(0, 3), "p");
  EXPECT_EQ(geo->Cell(1, 3), "1.00000000");
  EXPECT_EQ(geo->Cell(3, 3), "not a number");
  EXPECT_EQ(geo->Cell(1, 2), "");

  // A parameter holding two numbers stops the batch with a message; the target is cleared.
  fTMParameters->FE->setText("500000 0");
  dialogs_->Clear();
  form().SpeedButton11Click();
  EXPECT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_TRUE(dialogs_->Calls().back().text.contains("False Easting"));
  EXPECT_EQ(grid->Cell(1, 1), "");
  EXPECT_FALSE(fProgressBar->isVisible());
}

TEST_F(GeodarixConversions, ProgressWindowIsHiddenAfterAFailingBatch) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum7, true);
  Select(form().Datum8, true);
  FillGrid(form().grdEcef2, {{"1", "3785141.887", "2251681.373", "4597944.294"}});
  FormUnits->UDist->setText("");
  EXPECT_THROW(form().SpeedButton15Click(), ConversionError);
  EXPECT_FALSE(fProgressBar->isVisible());
  EXPECT_EQ(fProgressBar->progbar->value(), 0);
  FormUnits->UDist->setText("3");
  form().SpeedButton15Click();
  EXPECT_EQ(form().grdEcef3->Cell(1, 1), "3785141.887");
}

TEST_F(GeodarixConversions, ACellWithTwoNumbersLeavesItsRowEmptyAndIsNamed) {
  DefineDatums("WGS84", "ED50", kZero);
  Select(form().Datum7, true);
  Select(form().Datum8, true);
  FillGrid(form().grdEcef2, {{"1", "3785141.887", "2251681.373", "4597944.294"},
                             {"2", "3785141.887 100", "2251681.373", "4597944.294"},
                             {"3", "x", "2251681.373", "4597944.294"},
                             {"4", "3785141.887", "2251681.373", "4597944.294 1"}});
  dialogs_->Clear();
  form().SpeedButton15Click();
  EXPECT_EQ(form().grdEcef3->Cell(1, 1), "3785141.887");
  EXPECT_EQ(form().grdEcef3->Cell(1, 2), "");
  EXPECT_EQ(form().grdEcef3->Cell(2, 2), "");
  EXPECT_EQ(form().grdEcef3->Cell(1, 4), "");
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(dialogs_->Calls().back().text,
            "Row 2, column 1 holds more than one number ('3785141.887 100'); that row was left empty.");
  // Cells that are simply not numbers fail quietly, as before.
  form().grdEcef2->SetCell(1, 2, "3785141.887");
  form().grdEcef2->SetCell(3, 4, "4597944.294");
  dialogs_->Clear();
  form().SpeedButton15Click();
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(form().grdEcef3->Cell(0, 3), "");
}

TEST(GeodarixProgress, StepMovesTheBarAboutOneHundredTimes) {
  TfProgressBar window;
  {
    ProgressSession session(&window);
    EXPECT_TRUE(window.isVisible());
    session.SetRange(250);
    EXPECT_EQ(session.Step(), 3);
    std::vector<int> positions;
    for (int r = 1; r < 250; ++r) {
      const int before = window.progbar->value();
      session.Item(r);
      if (window.progbar->value() != before) positions.push_back(window.progbar->value());
    }
    EXPECT_EQ(positions.front(), 3);
    EXPECT_EQ(positions[1], 6);
    EXPECT_EQ(positions.size(), 83u);
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.progbar->value(), 0);
}

TEST_F(GeodarixConversions, DatumFilesAreTenCrLfLinesInFileOrder) {
  DefineDatums("ED50 TURKEY", "", kExampleB);
  fd->TargetDatumName->setText("ED50 TÜRKİYE");
  fd->WGSm->setText("1.5");
  fd->WGSdx->setText("-84");
  fd->WGSdz->setText("");
  const std::string path = Path("ed50.datum");
  dialogs_->QueueFile(QString::fromStdString(path));
  fd->Datum1SaveClick();
  ASSERT_EQ(dialogs_->Calls().back().kind, DialogCall::kSaveDialog);
  EXPECT_EQ(Read(path), Read(std::string(VX_SOURCE_DIR) + "/tests/geodarix/fixtures/ed50_tr.datum"));

  // Saved from A, loaded into B: every value equal.
  dialogs_->QueueFile(QString::fromStdString(path));
  fd->Datum2OpenClick();
  const DatumEdits a = fd->DatumAEdits();
  const DatumEdits b = fd->DatumBEdits();
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->text(), b[i]->text()) << i;
  EXPECT_EQ(fd->SourceDatumName->text(), fd->TargetDatumName->text());
}

TEST_F(GeodarixConversions, ShortLongAndLfDatumFilesLoad) {
  const std::string seven = Write("seven.datum", "SEVEN\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  const std::string twelve = Write("twelve.datum", "T\n1\n2\n3\n4\n5\n6\n7\n6378388\n297\nextra\nmore\n");
  fd->WGSdz->setText("x");
  fd->WGSa->setText("x");
  dialogs_->QueueFile(QString::fromStdString(seven));
  form().OpenSourceDatum1Click();
  EXPECT_EQ(fd->TargetDatumName->text(), "SEVEN");
  EXPECT_EQ(fd->WGSdy->text(), "6");
  EXPECT_EQ(fd->WGSdz->text(), "");
  EXPECT_EQ(fd->WGSa->text(), "");
  EXPECT_EQ(fd->WGSf_1->text(), "");
  dialogs_->QueueFile(QString::fromStdString(twelve));
  form().OpenTargetDatum1Click();
  EXPECT_EQ(fd->SourceDatumName->text(), "T");
  EXPECT_EQ(fd->LOCdz->text(), "7");
  EXPECT_EQ(fd->LOCf_1->text(), "297");
  // Cancelled dialogs change nothing, the boxes keep their selection.
  Select(form().Datum1, true);
  fd->Datum1OpenClick();
  fd->Datum2SaveClick();
  EXPECT_EQ(form().Datum1->text(), "SEVEN");
  // A missing file is reported and changes nothing.
  dialogs_->Clear();
  dialogs_->QueueFile(QString::fromStdString(Path("missing.datum")));
  fd->Datum1OpenClick();
  EXPECT_EQ(fd->TargetDatumName->text(), "SEVEN");
  EXPECT_EQ(dialogs_->MessageCount(), 1);
}

TEST_F(GeodarixConversions, ClosingTheDatumWindowWarnsAboutEqualNames) {
  fd->TargetDatumName->setText("");
  fd->SourceDatumName->setText("");
  dialogs_->Clear();
  fd->BitBtn1Click();
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(dialogs_->Calls().back().text, "Boom! Names are the same. Too difficult to work with.");
  fd->SourceDatumName->setText("B");
  dialogs_->Clear();
  fd->BitBtn1Click();
  EXPECT_EQ(dialogs_->MessageCount(), 0);
}

TEST_F(GeodarixConversions, ReportWindowAsksBeforeLosingAReportAndSavesRichText) {
  TFormOutput report(&form());
  report.HelmertMemo->setPlainText("A0:\t1.5\nş");
  report.FormShow();
  dialogs_->QueueAnswer(mrCancel);
  EXPECT_FALSE(report.FormCloseQuery());
  dialogs_->QueueAnswer(mrYes);  // with a cancelled save dialog the close goes on
  EXPECT_TRUE(report.FormCloseQuery());
  const std::string path = Path("report.txt");
  dialogs_->QueueFile(QString::fromStdString(path), 2);
  report.FileSaveAsClick();
  EXPECT_EQ(Read(path).rfind("{\\rtf1", 0), 0u);
  EXPECT_FALSE(report.HelmertMemo->document()->isModified());
  report.New1Click();  // not modified: nothing asked
  report.HelmertMemo->clear();
  dialogs_->QueueFile(QString::fromStdString(path));
  report.FileOpenClick();
  EXPECT_EQ(report.HelmertMemo->toPlainText(), "A0:\t1.5\nş");
  report.FormShow();
  dialogs_->QueueAnswer(mrNo);
  EXPECT_TRUE(report.FormCloseQuery());
  EXPECT_EQ(report.HelmertMemo->toPlainText(), "");
}

}  // namespace
