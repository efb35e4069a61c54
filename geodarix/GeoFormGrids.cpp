// The conversion grids of the main window: regeneration, purge and the
// column-moved handlers that keep the header words in place.
#include <QGroupBox>
#include <QLayout>
#include <QPlainTextEdit>

#include "geodarix/TGeoForm.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/merge/TLogMemo.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/widgets/Dialogs.h"

namespace {

constexpr TColor kLightYellow = 12648447;
constexpr TColor kLightBlue = 16768456;
constexpr TColor kLightGreen = 12648384;

}  // namespace

TStringGrid* TGeoForm::RegenerateGrid(TStringGrid* old, QGroupBox* host, TColor color,
                                      void (TGeoForm::*dblClick)(), void (TGeoForm::*columnMoved)()) {
  TStringGrid* grid = CreateConversionGrid(host);
  grid->setObjectName(old->objectName());
  grid->SetColor(color);
  // The layout hands back the old grid's item, which is the caller's to free.
  delete host->layout()->replaceWidget(old, grid);
  delete old;
  FitGridColumns(grid);
  if (dblClick != nullptr) connect(grid, &TStringGrid::DblClick, this, dblClick);
  connect(grid, &TStringGrid::ColumnMoved, this, columnMoved);
  return grid;
}

void TGeoForm::RegenerateCells1Click() {
  ecefDMSgrd = RegenerateGrid(ecefDMSgrd, Grecef01, kLightYellow, &TGeoForm::ecefDMSgrdDblClick,
                              &TGeoForm::ecefDMSgrdColumnMoved);
  ecefECEFgrd = RegenerateGrid(ecefECEFgrd, Grecef02, kLightBlue, nullptr, &TGeoForm::ecefECEFgrdColumnMoved);
  datumTrGrid1 = RegenerateGrid(datumTrGrid1, Grdatum01, kLightYellow, &TGeoForm::datumTrGrid1DblClick,
                                &TGeoForm::datumTrGrid1ColumnMoved);
  datumTrGrid2 = RegenerateGrid(datumTrGrid2, Grdatum02, kLightYellow, &TGeoForm::datumTrGrid2DblClick,
                                &TGeoForm::datumTrGrid2ColumnMoved);
  utmDMS =
      RegenerateGrid(utmDMS, Grutm01, kLightYellow, &TGeoForm::utmDMSDblClick, &TGeoForm::utmDMSColumnMoved);
  utmEN = RegenerateGrid(utmEN, Grutm02, kLightGreen, nullptr, &TGeoForm::utmENColumnMoved);
  grdEcef2 = RegenerateGrid(grdEcef2, Grxyz01, kLightBlue, nullptr, &TGeoForm::grdEcef2ColumnMoved);
  grdEcef3 = RegenerateGrid(grdEcef3, Grxyz02, kLightBlue, nullptr, &TGeoForm::grdEcef3ColumnMoved);
  affInput = RegenerateGrid(affInput, Graffine01, kLightGreen, nullptr, &TGeoForm::affInputColumnMoved);
  affOutput = RegenerateGrid(affOutput, Graffine02, kLightGreen, nullptr, &TGeoForm::affOutputColumnMoved);
  SimilSourGrd =
      RegenerateGrid(SimilSourGrd, Grsimilarity01, kLightGreen, nullptr, &TGeoForm::SimilSourGrdColumnMoved);
  SimilTargGrd =
      RegenerateGrid(SimilTargGrd, Grsimilarity02, kLightGreen, nullptr, &TGeoForm::SimilTargGrdColumnMoved);

  SetGridHeaders(datumTrGrid1, "No Latitude  Longitude Height");
  SetGridHeaders(datumTrGrid2, "No Latitude  Longitude Height");
  SetGridHeaders(utmDMS, "No Latitude  Longitude Height");
  SetGridHeaders(ecefDMSgrd, "ID Latitude  Longitude Height");
  SetGridHeaders(utmEN, "No Easting Northing Elevation");
  SetGridHeaders(affInput, "No Eeasting Northing Elevation");
  SetGridHeaders(affOutput, "No Easting Northing Elevation");
  SetGridHeaders(grdEcef2, "No X Y Z");
  SetGridHeaders(grdEcef3, "No X Y Z");
  SetGridHeaders(ecefECEFgrd, "No X Y Z");
  SetGridHeaders(SimilSourGrd, "No Easting Northing Elevation");
  SetGridHeaders(SimilTargGrd, "No Easting Northing Elevation");

  GPSMemo->clear();
  SonarMemo->clear();
}

void TGeoForm::PurgeAllConversionTables1Click() {
  // A file read on the worker thread goes into one of these grids.
  if (FileWorkRefused()) return;
  if (MessageDlg("Are you sure to delete all data in the conversion cells?", TMsgDlgType::mtWarning,
                 mbYesNo) == mrYes)
    RegenerateCells1Click();
}

void TGeoForm::ecefDMSgrdColumnMoved() { SetGridHeaders(ecefDMSgrd, "No N/S(+/-) E/W(+/-) H"); }
void TGeoForm::ecefECEFgrdColumnMoved() { SetGridHeaders(ecefECEFgrd, "No X Y Z"); }
void TGeoForm::datumTrGrid1ColumnMoved() { SetGridHeaders(datumTrGrid1, "No N/S(+/-)  E/W(+/-) H"); }
void TGeoForm::datumTrGrid2ColumnMoved() { SetGridHeaders(datumTrGrid2, "NO N/S(+/-) E/W(+/-) H"); }
void TGeoForm::utmDMSColumnMoved() { SetGridHeaders(utmDMS, "No N/S(+/-) E/W(+/-) H"); }
void TGeoForm::utmENColumnMoved() { SetGridHeaders(utmEN, "No Easting Northing"); }
void TGeoForm::grdEcef2ColumnMoved() { SetGridHeaders(grdEcef2, "No X Y Z"); }
void TGeoForm::grdEcef3ColumnMoved() { SetGridHeaders(grdEcef3, "No X Y Z"); }
void TGeoForm::affInputColumnMoved() { SetGridHeaders(affInput, "No X(E) Y(N)"); }
void TGeoForm::affOutputColumnMoved() { SetGridHeaders(affOutput, "No X(E) Y(N)"); }
void TGeoForm::SimilSourGrdColumnMoved() { SetGridHeaders(SimilSourGrd, "No X(E) Y(N)"); }
void TGeoForm::SimilTargGrdColumnMoved() { SetGridHeaders(SimilTargGrd, "No X(E) Y(N)"); }
void TGeoForm::helmStrGrdColumnMoved() { SetGridHeaders(helmStrGrd, "No Xwgs Ywgs Zwgs Xloc Yloc Zloc"); }
void TGeoForm::AffineGrColumnMoved() { SetGridHeaders(AffineGr, "No X(E)old Y(N)old  X(E)new Y(N)new"); }
void TGeoForm::SimilarityGrdColumnMoved() {
  SetGridHeaders(SimilarityGrd, "No X(E)old Y(N)old  X(E)new Y(N)new");
}
