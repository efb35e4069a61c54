// The single-point and grid conversions of the four conversion pages.
#include <QLineEdit>

#include "geodarix/DatumBoxes.h"
#include "geodarix/FieldError.h"
#include "geodarix/Globals.h"
#include "geodarix/PointConversion.h"
#include "geodarix/PrecisionWindowProvider.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TmParams.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/TStringGrid.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/widgets/Dialogs.h"

namespace {

// The TM/UTM/GK tab projects on the ellipsoid of the datum its grid panel names.
std::optional<TmBoxes> TmBoxesOf(const TGeoForm& form, CoreCall call) {
  if (ResultCount(call) != 2) return std::nullopt;
  return TmBoxes{form.Datum6, form.Datum5};
}

std::string AngleInput(const QLineEdit* edit) { return FloatToStr(ParseDms(edit->text().toStdString())); }

std::string GeographicInput(const QLineEdit* lat, const QLineEdit* lon, const QLineEdit* height) {
  std::string input = AngleInput(lat) + " " + AngleInput(lon);
  if (height != nullptr) input += " " + RequireSingleNumber(height);
  return input;
}

std::string NumbersInput(std::initializer_list<const QLineEdit*> edits) {
  std::string input;
  for (const QLineEdit* edit : edits) {
    if (!input.empty()) input += ' ';
    input += RequireSingleNumber(edit);
  }
  return input;
}

// Builds the input and the parameters (a field that is not one number stops
// the conversion with a message), runs the core and writes the targets.
template <typename MakeInput>
void ConvertSinglePoint(const TGeoForm& form, CoreCall call, MakeInput makeInput, const QLineEdit* box1,
                        const QLineEdit* box2, std::initializer_list<QLineEdit*> targets) {
  std::string input;
  ConversionParams params;
  try {
    input = makeInput();
    params = BuildConversionParams(box1, box2, TmBoxesOf(form, call));
  } catch (const FieldError& error) {
    ShowMessage(QString::fromStdString(error.what()));
    return;
  }
  if (params.datums.empty()) return;
  // Only the decimal counts this conversion writes are read.
  const int dist = WritesDistances(call) ? CurrentPrecision().UDist() : 0;
  const int deg = WritesDegrees(call) ? CurrentPrecision().UDeg() : 0;
  const auto result = ConvertPointText(call, input, params, dist, deg);
  if (!result) return;
  size_t i = 0;
  for (QLineEdit* target : targets) target->setText(QString::fromStdString((*result)[i++]));
}

void ConvertGrid(const TGeoForm& form, CoreCall call, TStringGrid* source, TStringGrid* target,
                 const QLineEdit* box1, const QLineEdit* box2) {
  ProgressSession progress(fProgressBar);
  ClearGridRows(target);
  const int n = source->RowCount();
  if (n <= 1) return;
  ConversionParams params;
  try {
    params = BuildConversionParams(box1, box2, TmBoxesOf(form, call));
  } catch (const FieldError& error) {
    ShowMessage(QString::fromStdString(error.what()));
    return;
  }
  const PrecisionProvider& live = CurrentPrecision();
  const FixedPrecision fixed(WritesDistances(call) ? std::optional<int>(live.UDist()) : std::nullopt,
                             WritesDegrees(call) ? std::optional<int>(live.UDeg()) : std::nullopt, live);
  const ScopedPrecisionProvider batchPrecision(fixed);
  progress.SetRange(n);
  CrowdedCell crowded;
  // The source is read in place: nothing changes it while the batch runs.
  GridColumns converted = ConvertGridRows(
      call, static_cast<size_t>(n - 1),
      [source](int column, size_t index) -> const std::string& {
        return source->Cell(column, static_cast<int>(index) + 1);
      },
      params, WritesDistances(call) ? fixed.UDist() : 0, WritesDegrees(call) ? fixed.UDeg() : 0,
      [&progress](int row) { progress.Item(row); }, &crowded);
  WriteGridColumns(target, std::move(converted));
  if (crowded.row != 0)
    ShowMessage(QString("Row %1, column %2 holds more than one number ('%3'); that row was left empty.")
                    .arg(crowded.row)
                    .arg(crowded.column)
                    .arg(QString::fromStdString(crowded.text)));
}

// A click on a datum box: the next datum name, then its colour.
void ToggleAndColorBox(QLineEdit* box) {
  ToggleDatumName(box, fd->TargetDatumName, fd->SourceDatumName);
  ColorDatumName(box, fd->TargetDatumName, fd->SourceDatumName);
}

}  // namespace

void TGeoForm::SpeedButton1Click() {
  ConvertSinglePoint(*this, CoreCall::GeographicToEcef,
                     [this] { return GeographicInput(North, East, Height); }, Datum1, Datum2,
                     {ECEFX, ECEFY, ECEFZ});
}

void TGeoForm::SpeedButton2Click() {
  ConvertSinglePoint(*this, CoreCall::EcefToGeographic,
                     [this] {
                       return NumbersInput({ECEFX, ECEFY, ECEFZ});
                     },
                     Datum1, Datum2, {North, East, Height});
}

void TGeoForm::SpeedButton5Click() {
  ConvertSinglePoint(*this, CoreCall::GeographicToGeographic,
                     [this] { return GeographicInput(North1, East1, Height1); }, Datum3, Datum4,
                     {North2, East2, Height2});
}

void TGeoForm::SpeedButton6Click() {
  ConvertSinglePoint(*this, CoreCall::GeographicToGeographic,
                     [this] { return GeographicInput(North2, East2, Height2); }, Datum4, Datum3,
                     {North1, East1, Height1});
}

void TGeoForm::SpeedButton9Click() {
  ConvertSinglePoint(*this, CoreCall::GeographicToGrid,
                     [this] { return GeographicInput(North3, East3, nullptr); }, Datum5, Datum6,
                     {Easting, Northing});
}

void TGeoForm::SpeedButton10Click() {
  ConvertSinglePoint(*this, CoreCall::GridToGeographic,
                     [this] {
                       return NumbersInput({Easting, Northing});
                     },
                     Datum6, Datum5, {North3, East3});
}

void TGeoForm::SpeedButton13Click() {
  ConvertSinglePoint(*this, CoreCall::EcefToEcef,
                     [this] {
                       return NumbersInput({ecefx2, ecefy2, ecefz2});
                     },
                     Datum8, Datum7, {ecefx3, ecefy3, ecefz3});
}

void TGeoForm::SpeedButton14Click() {
  ConvertSinglePoint(*this, CoreCall::EcefToEcef,
                     [this] {
                       return NumbersInput({ecefx3, ecefy3, ecefz3});
                     },
                     Datum7, Datum8, {ecefx2, ecefy2, ecefz2});
}

void TGeoForm::SpeedButton3Click() {
  ConvertGrid(*this, CoreCall::GeographicToEcef, ecefDMSgrd, ecefECEFgrd, Datum1, Datum2);
}

void TGeoForm::SpeedButton4Click() {
  ConvertGrid(*this, CoreCall::EcefToGeographic, ecefECEFgrd, ecefDMSgrd, Datum1, Datum2);
}

void TGeoForm::SpeedButton7Click() {
  ConvertGrid(*this, CoreCall::GeographicToGeographic, datumTrGrid1, datumTrGrid2, Datum3, Datum4);
}

void TGeoForm::SpeedButton8Click() {
  ConvertGrid(*this, CoreCall::GeographicToGeographic, datumTrGrid2, datumTrGrid1, Datum4, Datum3);
}

void TGeoForm::SpeedButton11Click() {
  ConvertGrid(*this, CoreCall::GeographicToGrid, utmDMS, utmEN, Datum5, Datum6);
}

void TGeoForm::SpeedButton12Click() {
  ConvertGrid(*this, CoreCall::GridToGeographic, utmEN, utmDMS, Datum6, Datum5);
}

void TGeoForm::SpeedButton15Click() {
  ConvertGrid(*this, CoreCall::EcefToEcef, grdEcef2, grdEcef3, Datum8, Datum7);
}

void TGeoForm::SpeedButton16Click() {
  ConvertGrid(*this, CoreCall::EcefToEcef, grdEcef3, grdEcef2, Datum7, Datum8);
}

void TGeoForm::Datum1Click() { ToggleAndColorBox(Datum1); }
void TGeoForm::Datum2Click() { ToggleAndColorBox(Datum2); }
void TGeoForm::Datum3Click() { ToggleAndColorBox(Datum3); }
void TGeoForm::Datum4Click() { ToggleAndColorBox(Datum4); }
void TGeoForm::Datum5Click() { ToggleAndColorBox(Datum5); }
void TGeoForm::Datum6Click() { ToggleAndColorBox(Datum6); }
void TGeoForm::Datum7Click() { ToggleAndColorBox(Datum7); }
void TGeoForm::Datum8Click() { ToggleAndColorBox(Datum8); }

void TGeoForm::GrParDblClick() {
  fTMParameters->exec();
  SaveTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE, fTMParameters->FN);
  UpdateTmSummaryLabels();
}
