// The angle toggles of the geographic panels and grids.
#include <QLineEdit>

#include "geodarix/AngleForms.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/files/GridColumns.h"
#include "geodarix/files/TStringGrid.h"
#include "geodesy/geodesy.h"

namespace {

void ToggleDmsEdits(QLineEdit* latitude, QLineEdit* longitude) {
  const auto toggled = ToggleAnglePair(latitude->text().toStdString(), longitude->text().toStdString(),
                                       CurrentPrecision().UDeg());
  if (!toggled) return;
  latitude->setText(QString::fromStdString(toggled->first));
  longitude->setText(QString::fromStdString(toggled->second));
}

void ToggleDmsGrid(TStringGrid* grid) {
  if (grid->RowCount() <= 1) return;
  GridColumns columns = ReadGridColumns(grid);
  if (!ToggleAngleColumns(columns.c1, columns.c2)) return;
  grid->BeginUpdate();
  for (size_t i = 0; i < columns.Rows(); ++i) {
    grid->SetCell(1, static_cast<int>(i) + 1, std::move(columns.c1[i]));
    grid->SetCell(2, static_cast<int>(i) + 1, std::move(columns.c2[i]));
  }
  grid->EndUpdate();
}

}  // namespace

void TGeoForm::BitBtn1Click() { ToggleDmsEdits(North, East); }
void TGeoForm::BitBtn5Click() { ToggleDmsEdits(North1, East1); }
void TGeoForm::BitBtn8Click() { ToggleDmsEdits(North2, East2); }
void TGeoForm::BitBtn9Click() { ToggleDmsEdits(North3, East3); }
void TGeoForm::ecefDMSgrdDblClick() { ToggleDmsGrid(ecefDMSgrd); }
void TGeoForm::datumTrGrid1DblClick() { ToggleDmsGrid(datumTrGrid1); }
void TGeoForm::datumTrGrid2DblClick() { ToggleDmsGrid(datumTrGrid2); }
void TGeoForm::utmDMSDblClick() { ToggleDmsGrid(utmDMS); }
