// The file buttons of the conversion panels driven through the dialog seam:
// saving (cancelled, unwritable, thinned), opening files into the grids (the
// line limit, empty and missing files, the shared last opened file),
// renumbering and the clipboard's Copy and Paste.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <clocale>

#include "geodarix/TFormUnits.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/Tfc.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/NumberText.h"
#include "tests/geodarix/estimation/estimation_test_support.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/CommaDecimalLocale.h"

namespace {

class FileButtons : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    dialogs_->Clear();
  }
  void Fill(TStringGrid* grid, const Rows& rows) { FillGrid(*grid->Model(), rows); }
  const DialogCall& LastCall() const { return dialogs_->Calls().back(); }
  bool Exists(const std::string& path) const { return QFile::exists(QString::fromStdString(path)); }
};

const Rows kProjected = {{"No", "Easting", "Northing", "Elevation"},
                         {"P1", "0", "0", "1"},
                         {"P2", "4", "0", "2"},
                         {"P3", "9", "0", "3"},
                         {"P4", "15", "0", "4"},
                         {"P5", "18", "0", "5"},
                         {"P6", "30", "0", "6"}};

TEST_F(FileButtons, SaveWritesTheChosenDelimiterOrNothing) {
  Fill(form().utmEN, kProjected);
  const std::string path = Path("run.csv");
  dialogs_->QueueFile(QString());  // cancelled
  form().Save6->click();
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  ASSERT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 1);
  const FileDialogOptions& asked = dialogs_->Calls().front().file;
  EXPECT_EQ(asked.title, "SAVE AS ASCII FILE");
  EXPECT_EQ(asked.filter, "Tab Delimited [*.txt]|*.txt|CSV Comma Delimited [*.csv]|*.csv|Space Delimited [*.txt]|*.txt");
  EXPECT_TRUE(asked.overwritePrompt);

  dialogs_->QueueFile(QString::fromStdString(path), 2);
  form().Save6->click();
  EXPECT_EQ(Read(path), "No,Easting,Northing,Elevation\r\nP1,0,0,1\r\nP2,4,0,2\r\nP3,9,0,3\r\n"
                        "P4,15,0,4\r\nP5,18,0,5\r\nP6,30,0,6\r\n");
  // The dialog proposes the last name and filter next time.
  dialogs_->QueueFile(QString());
  form().Save1->click();
  EXPECT_EQ(LastCall().file.fileName, QString::fromStdString(path));
  EXPECT_EQ(LastCall().file.filterIndex, 2);
}

TEST_F(FileButtons, ASaveThatCannotBeWrittenSaysSo) {
  Fill(form().grdEcef2, {{"No", "X", "Y", "Z"}, {"A", "1", "2", "3"}});
  const std::string path = Path("no such folder/points.txt");
  dialogs_->QueueFile(QString::fromStdString(path), 1);
  form().Save7->click();
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(LastCall().text, "Error: The file could not be saved:\n" + QString::fromStdString(path));
  EXPECT_FALSE(Exists(path));
}

TEST_F(FileButtons, SaveWithSpacingWritesTheThinnedFile) {
  Fill(form().utmEN, kProjected);
  form().cSpacing->setChecked(true);
  form().eSpacing->setText("10");
  dialogs_->QueueFile(QString::fromStdString(Path("run.csv")), 2);
  form().Save6->click();
  const std::string thinned = Path("run.spaced.10.0m.txt");
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(LastCall().kind, DialogCall::kMessageDlg);
  EXPECT_EQ(LastCall().type, TMsgDlgType::mtInformation);
  EXPECT_EQ(LastCall().text, "Saved 3 points (reduced from 6) to:\n" + QString::fromStdString(thinned));
  EXPECT_EQ(Read(thinned), "P1\t0\t0\t1\r\nP4\t15\t0\t4\r\nP6\t30\t0\t6\r\n");
  EXPECT_EQ(form().TempMemo->toPlainText(), "P1\t0\t0\t1\nP4\t15\t0\t4\nP6\t30\t0\t6\n");
  EXPECT_EQ(Read(Path("run.csv")).substr(0, 8), "No,Easti");

  // Spacing 0: the grid file is written, then the message; no thinned file.
  dialogs_->Clear();
  form().eSpacing->setText("0");
  dialogs_->QueueFile(QString::fromStdString(Path("zero.txt")), 1);
  form().Save6->click();
  EXPECT_TRUE(Exists(Path("zero.txt")));
  EXPECT_EQ(LastCall().text, "Spacing must be greater than 0");
  EXPECT_FALSE(Exists(Path("zero.spaced.0.0m.txt")));

  // A spacing that is not a number ends the handler with the conversion error.
  dialogs_->QueueFile(QString::fromStdString(Path("bad.txt")), 1);
  form().eSpacing->setText("ten");
  EXPECT_THROW(form().Save6Click(), ConversionError);
  EXPECT_TRUE(Exists(Path("bad.txt")));

  // Unticked: no thinning.
  dialogs_->Clear();
  form().cSpacing->setChecked(false);
  dialogs_->QueueFile(QString::fromStdString(Path("plain.txt")), 1);
  form().Save6->click();
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_FALSE(Exists(Path("plain.spaced.10.0m.txt")));
}

TEST_F(FileButtons, RenumberAsksFirst) {
  const Rows rows = {{"No", "X", "Y", "Z"}, {"A", "1", "2", "3"}, {"B", "4", "5", "6"}};
  Fill(form().grdEcef3, rows);
  form().grdEcef3->SetRowCount(10);
  dialogs_->QueueAnswer(mrNo);
  form().SpeedButton73->click();
  EXPECT_EQ(LastCall().text, "Do you really want to renumarate the point numbers?");
  EXPECT_EQ(LastCall().type, TMsgDlgType::mtWarning);
  EXPECT_EQ(LastCall().buttons, mbYesNo);
  EXPECT_EQ(form().grdEcef3->Cell(0, 1), "A");
  EXPECT_EQ(form().grdEcef3->Cell(0, 5), "");
  dialogs_->QueueAnswer(mrYes);
  form().SpeedButton73->click();
  for (int r = 1; r < 10; ++r) EXPECT_EQ(form().grdEcef3->Cell(0, r), std::to_string(r));
  EXPECT_EQ(form().grdEcef3->Cell(1, 2), "4");
  // The projected TM panel's button renumbers utmEN.
  Fill(form().utmEN, kProjected);
  dialogs_->QueueAnswer(mrYes);
  form().SpeedButton80->click();
  EXPECT_EQ(form().utmEN->Cell(0, 6), "6");
}

// A right click in any conversion grid offers the purge; "Regenerate Cells"
// sits hidden in the same menu.
TEST_F(FileButtons, ARightClickInAGridGroupOffersThePurge) {
  for (TStringGrid* grid : {form().ecefDMSgrd, form().utmEN, form().SimilTargGrd}) {
    QWidget* viewport = grid->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &click);
    EXPECT_TRUE(form().PopupMenu1->isVisible()) << grid->objectName().toStdString();
    form().PopupMenu1->hide();
  }
  ASSERT_EQ(form().PopupMenu1->actions().size(), 2);
  EXPECT_EQ(form().PurgeAllConversionTables1->text(), "Purge All Conversion Tables");
  EXPECT_TRUE(form().PurgeAllConversionTables1->isVisible());
  EXPECT_EQ(form().RegenerateCells1->text(), "Regenerate Cells");
  EXPECT_FALSE(form().RegenerateCells1->isVisible());

  Fill(form().utmEN, kProjected);
  dialogs_->QueueAnswer(mrNo);
  form().PurgeAllConversionTables1->trigger();
  EXPECT_EQ(LastCall().text, "Are you sure to delete all data in the conversion cells?");
  EXPECT_EQ(form().utmEN->Cell(0, 1), "P1");
  dialogs_->QueueAnswer(mrYes);
  form().PurgeAllConversionTables1->trigger();
  EXPECT_EQ(form().utmEN->Cell(0, 1), "");
  EXPECT_EQ(form().utmEN->Cell(1, 0), "Easting");
}

TEST_F(FileButtons, CopyAndPasteThroughTheClipboardWindow) {
  // Paste with an empty slot does nothing.
  fc->Edit1->setText("1");
  fc->Edit2->setText("");
  fc->Edit3->setText("3");
  form().ECEFX->setText("x");
  form().SpeedButton39->click();
  EXPECT_EQ(form().ECEFX->text(), "x");

  form().Easting->setText("512345.678");
  form().Northing->setText("4412345.250");
  form().SpeedButton36->click();
  EXPECT_EQ(fc->Edit1->text(), "512345.678");
  EXPECT_EQ(fc->Edit2->text(), "4412345.250");
  EXPECT_EQ(fc->Edit3->text(), " ");
  form().Easting->clear();
  form().Northing->clear();
  form().SpeedButton35->click();
  EXPECT_EQ(form().Easting->text(), "512345.678");
  EXPECT_EQ(form().Northing->text(), "4412345.250");
  // On a geographic panel the easting lands in the latitude edit.
  form().SpeedButton37->click();
  EXPECT_EQ(form().North->text(), "512345.678");
  EXPECT_EQ(form().East->text(), "4412345.250");
  EXPECT_EQ(form().Height->text(), " ");

  // Every pair moves its panel's three edits.
  struct Pair {
    QToolButton* copy;
    QToolButton* paste;
    QLineEdit* edits[3];
  };
  const Pair pairs[] = {
      {form().SpeedButton38, form().SpeedButton37, {form().North, form().East, form().Height}},
      {form().SpeedButton40, form().SpeedButton39, {form().ECEFX, form().ECEFY, form().ECEFZ}},
      {form().SpeedButton42, form().SpeedButton41, {form().North1, form().East1, form().Height1}},
      {form().SpeedButton44, form().SpeedButton43, {form().North2, form().East2, form().Height2}},
      {form().SpeedButton24, form().SpeedButton25, {form().North3, form().East3, form().Height3}},
      {form().SpeedButton46, form().SpeedButton45, {form().ecefx2, form().ecefy2, form().ecefz2}},
      {form().SpeedButton48, form().SpeedButton47, {form().ecefx3, form().ecefy3, form().ecefz3}},
  };
  for (const Pair& pair : pairs) {
    for (int k = 0; k < 3; ++k) pair.edits[k]->setText(QString("%1-%2").arg(pair.copy->objectName()).arg(k));
    pair.copy->click();
    for (QLineEdit* edit : pair.edits) edit->clear();
    pair.paste->click();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(pair.edits[k]->text(), QString("%1-%2").arg(pair.copy->objectName()).arg(k));
  }
}

TEST_F(FileButtons, OpenFillsTheGridAndNamesTheFileInTheStatusBar) {
  const std::string path = Write("pts.txt", "No Easting Northing\r\nP7 512.4 440.9\r\n512.4 440.9 12\r\n");
  Fill(form().affInput, {{"No", "E", "N", "H"}, {"old", "1", "2", "3"}});
  dialogs_->QueueFile(QString::fromStdString(path));
  form().sUTMFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Calls().front().caption, "Open UTM Coordinate File");
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  EXPECT_EQ(GridRows(*form().affInput->Model()),
            (Rows{{"No", "E", "N", "H"}, {"P7", "512.400", "440.900", ""}, {"", "512.400", "440.900", "12.000"}}));
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(path) + " (3 lines)");

  // Each panel's button fills its own grid with its own reader.
  const std::string ecef = Write("ecef.txt", "A 1 2 3\n");
  const std::string geo = Write("geo.txt", "A 41 0 30 29 0 0 5\n");
  const std::tuple<QToolButton*, TStringGrid*, const std::string*, const char*> buttons[] = {
      {form().sGeoFileOpen3, form().ecefDMSgrd, &geo, "41 0 30.00000000"},
      {form().bECEFFileOpen, form().ecefECEFgrd, &ecef, "1.000"},
      {form().sGeoFileOpen1, form().datumTrGrid1, &geo, "41 0 30.00000000"},
      {form().sGeoFileOpen2, form().datumTrGrid2, &geo, "41 0 30.00000000"},
      {form().sGeoFileOpen, form().utmDMS, &geo, "41 0 30.00000000"},
      {form().sUTMFileOpen, form().utmEN, &ecef, "1.000"},
      {form().bECEFFileOpen1, form().grdEcef2, &ecef, "1.000"},
      {form().bECEFFileOpen2, form().grdEcef3, &ecef, "1.000"},
      {form().sUTMFileOpen2, form().affOutput, &ecef, "1.000"},
      {form().sUTMFileOpen3, form().SimilSourGrd, &ecef, "1.000"},
      {form().sUTMFileOpen4, form().SimilTargGrd, &ecef, "1.000"},
  };
  for (const auto& [button, grid, file, cell] : buttons) {
    dialogs_->QueueFile(QString::fromStdString(*file));
    button->click();
    SettleFileWork();
    EXPECT_EQ(grid->RowCount(), 2) << button->objectName().toStdString();
    EXPECT_EQ(grid->Cell(1, 1), cell) << button->objectName().toStdString();
  }
}

TEST_F(FileButtons, FilesThatCannotBeLoaded) {
  Fill(form().grdEcef2, {{"No", "X", "Y", "Z"}, {"kept", "1", "2", "3"}});
  const std::string empty = Write("empty.txt", "");
  dialogs_->QueueFile(QString::fromStdString(empty));
  form().bECEFFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().text, "Input file is empty");
  dialogs_->QueueFile(QString::fromStdString(Path("missing.txt")));
  form().bECEFFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().text, "Cannot open input file");
  dialogs_->QueueFile(QString());
  form().bECEFFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->MessageCount(), 2);
  EXPECT_EQ(form().grdEcef2->Cell(0, 1), "kept");
  EXPECT_EQ(form().Status->Panels()[2].Text, "");

  // A header alone gives no rows.
  dialogs_->QueueFile(QString::fromStdString(Write("header.txt", "No X Y Z\r\n")));
  form().bECEFFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(form().grdEcef2->RowCount(), 1);
  EXPECT_EQ(form().grdEcef2->Cell(0, 0), "No");
}

TEST_F(FileButtons, FiveHundredThousandLinesLoadOneMoreIsPreviewed) {
  std::string bytes;
  bytes.reserve(500001 * 24);
  for (int i = 1; i <= 500000; ++i) bytes += "P" + std::to_string(i) + " 41.5 29.25 " + std::to_string(i % 100) + "\n";
  dialogs_->QueueFile(QString::fromStdString(Write("max.txt", bytes)));
  form().sGeoFileOpen1->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->MessageCount(), 0);
  ASSERT_EQ(form().datumTrGrid1->RowCount(), 500001);
  EXPECT_EQ(form().datumTrGrid1->Cell(0, 500000), "P500000");
  EXPECT_EQ(form().datumTrGrid1->Cell(3, 500000), "0.000");
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(Path("max.txt")) + " (500000 lines)");

  // One line more: the first five points and the question; No keeps the preview.
  Fill(form().datumTrGrid2, {{"No", "Lat", "Lon", "H"}, {"kept", "1", "2", "3"}});
  const std::string over = Write("over.txt", bytes + "P500001 41.5 29.25 1");
  dialogs_->QueueFile(QString::fromStdString(over));
  form().sGeoFileOpen2->click();
  SettleFileWork();
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(LastCall().kind, DialogCall::kMessageBox);
  EXPECT_EQ(LastCall().caption, "Large File Detected");
  EXPECT_EQ(LastCall().text, "File has 500001 lines.\nFirst 5 lines shown for preview.\n\n"
                             "Convert directly to Geographic file (reverse datum transformation)?");
  EXPECT_EQ(dialogs_->Count(DialogCall::kSaveDialog), 0);
  ASSERT_EQ(form().datumTrGrid2->RowCount(), 6);
  EXPECT_EQ(form().datumTrGrid2->Cell(0, 1), "P1");
  EXPECT_EQ(form().datumTrGrid2->Cell(0, 5), "P5");
  EXPECT_EQ(form().datumTrGrid2->Cell(1, 5), "41.50000000");
  EXPECT_EQ(form().datumTrGrid2->Cell(3, 5), "5.000");
  EXPECT_EQ(form().Status->Panels()[2].Text, QString::fromStdString(over) + " (500001 lines - PREVIEW ONLY)");
}

TEST_F(FileButtons, ReadersTakeTheDecimalsOfThePrecisionWindow) {
  const QString path = QString::fromStdString(Write("p.txt", "P 41.123456789 29.5 12.3456\n"));
  FormUnits->UDist->setText("1");
  FormUnits->UDeg->setText("4");
  dialogs_->QueueFile(path);
  form().sGeoFileOpen3->click();
  SettleFileWork();
  EXPECT_EQ(GridRows(*form().ecefDMSgrd->Model()).at(1), (std::vector<std::string>{"P", "41.1235", "29.5000", "12.3"}));
  // A count that is no integer ends the reading with the conversion error, in the error dialog.
  FormUnits->UDist->setText("x");
  dialogs_->QueueFile(path);
  form().sGeoFileOpen3->click();
  SettleFileWork();
  EXPECT_EQ(dialogs_->Count(DialogCall::kErrorBox), 1);
  EXPECT_EQ(LastCall().text, "'x' is not a valid integer value.");
}

TEST_F(FileButtons, GeographicWarningIsAnInformationBox) {
  dialogs_->QueueFile(QString::fromStdString(Write("dd.txt", "P1 41.5 29.2 1\nP2 40.1 61.2 1\n")));
  form().sGeoFileOpen->click();
  SettleFileWork();
  ASSERT_EQ(dialogs_->MessageCount(), 1);
  EXPECT_EQ(LastCall().type, TMsgDlgType::mtInformation);
  EXPECT_EQ(LastCall().text, "The coordinates seems are not geographical. \nCheck the fields before processing it.");
  EXPECT_EQ(form().utmDMS->RowCount(), 3);
}

TEST_F(FileButtons, TheLastOpenedFileIsSharedWithTheControlPointButtons) {
  const QString points = QString::fromStdString(Write("points.txt", "A 1 2 3\n"));
  dialogs_->QueueFile(points);
  form().bECEFFileOpen->click();
  SettleFileWork();
  dialogs_->QueueFile(QString());
  form().SpeedButton54->click();  // affine control points
  EXPECT_EQ(LastCall().caption, "OPEN ASCII FILE");
  EXPECT_EQ(LastCall().file.fileName, points);

  const QString control = QString::fromStdString(Write("cp.txt", "A 0 0 1 1\nB 1 0 2 1\nC 0 1 1 2\n"));
  dialogs_->QueueFile(control);
  form().SpeedButton53->click();  // similarity control points
  dialogs_->QueueFile(QString());
  form().sUTMFileOpen->click();
  SettleFileWork();
  EXPECT_EQ(LastCall().caption, "Open UTM Coordinate File");
  EXPECT_EQ(LastCall().file.fileName, control);
}

TEST_F(FileButtons, TheProcessLocaleChangesNoByte) {
  const std::string input = Write("in.txt", "P1 41 0 30.5 29 12 15.25 100.5\nP2 -0 30 0 -12.5 0 0 -3\n41.5 29.25\n");
  auto loadAndSave = [&](const std::string& out) {
    dialogs_->QueueFile(QString::fromStdString(input));
    form().sGeoFileOpen3->click();
    SettleFileWork();
    dialogs_->QueueFile(QString::fromStdString(Path(out)), 3);
    form().Save1->click();
    return Read(Path(out));
  };
  const std::string plain = loadAndSave("c.txt");
  EXPECT_EQ(plain, "ID Latitude Longitude Height\r\nP1 41 0 30.50000000 29 12 15.25000000 100.500\r\n"
                   "P2 -0 30 0.00000000 -13 0 0.00000000 -3.000\r\n 41.50000000 29.25000000 \r\n");
  std::string german;
  {
    const CommaDecimalLocale locale(LC_ALL);
    VX_REQUIRE_COMMA_DECIMAL_LOCALE(locale);
    german = loadAndSave("de.txt");
  }
  EXPECT_EQ(german, plain);
}

}  // namespace
