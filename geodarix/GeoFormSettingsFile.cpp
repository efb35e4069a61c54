// The main window's part of <exe>.INI: copying the controls of the main window
// and of the datum definition window into GeodarixSettings and back, in the
// order the first showing needs (the datum window before the datum-name boxes,
// since filling its edits resets the boxes).
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <array>

#include "geodarix/EditColor.h"
#include "geodarix/GeodarixSettings.h"
#include "geodarix/Globals.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TmParams.h"
#include "geodarix/estimation/DatumWindow.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Themes.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The ten edits of one datum in settings-file order.
std::array<QLineEdit*, 10> SettingsFileDatumEdits(bool datumA) {
  if (datumA)
    return {fd->TargetDatumName, fd->WGSa, fd->WGSf_1, fd->WGSm, fd->WGSrx,
            fd->WGSry,           fd->WGSrz, fd->WGSdx,  fd->WGSdy, fd->WGSdz};
  return {fd->SourceDatumName, fd->LOCa, fd->LOCf_1, fd->LOCm, fd->LOCrx,
          fd->LOCry,           fd->LOCrz, fd->LOCdx,  fd->LOCdy, fd->LOCdz};
}

// The controls the settings file keeps as lists, in file order.
std::array<QLabel*, 6> AffineLabels(const TGeoForm& f) { return {f.A0, f.A1, f.A2, f.B0, f.B1, f.B2}; }

std::array<TClickableEdit*, 8> DatumNameBoxes(const TGeoForm& f) {
  return {f.Datum1, f.Datum2, f.Datum3, f.Datum4, f.Datum5, f.Datum6, f.Datum7, f.Datum8};
}

std::array<QLineEdit*, 23> TransformedValueEdits(const TGeoForm& f) {
  return {f.North,    f.East,   f.Height, f.ECEFX,   f.ECEFY,  f.ECEFZ,  f.North1,  f.East1,
          f.Height1,  f.North2, f.East2,  f.Height2, f.North3, f.East3,  f.Height3, f.Easting,
          f.Northing, f.ecefx2, f.ecefy2, f.ecefz2,  f.ecefx3, f.ecefy3, f.ecefz3};
}

std::array<std::string*, 10> DatumFields(GeodarixDatumSettings& d) {
  return {&d.datumName, &d.semiMajorAxis, &d.inverseFlattening, &d.scaleDifference, &d.xRotation,
          &d.yRotation, &d.zRotation,     &d.xShift,            &d.yShift,          &d.zShift};
}

}  // namespace

void TGeoForm::LoadSettingsFile() {
  const IniFile ini(Paths::IniPath());
  GeodarixSettings s = ReadGeodarixSettings(ini);

  SetAffineParameterCaptions();
  AffFileName->setText(Q(s.affineFileName));
  const auto affine = AffineLabels(*this);
  for (size_t k = 0; k < affine.size(); ++k) affine[k]->setText(Q(s.affine[k]));

  for (const auto& [label, caption] : {std::pair{Laa0, "Xsour. orj.:"}, {Laa1, "Ysour. orj.:"},
                                       {Lbb0, "Rotation:"}, {Lbb1, "Scale:"}})
    label->setText(caption);
  SimilFileName->setText(Q(s.similarityFileName));
  aa0->setText(Q(s.xOrigin));
  aa1->setText(Q(s.yOrigin));
  bb0->setText(Q(s.rotation));
  bb1->setText(Q(s.scale));

  if (fd != nullptr) {
    for (bool datumA : {true, false}) {
      const auto edits = SettingsFileDatumEdits(datumA);
      const auto fields = DatumFields(datumA ? s.blueDatum : s.greenDatum);
      for (size_t k = 0; k < edits.size(); ++k) edits[k]->setText(Q(*fields[k]));
    }
  }

  if (fTMParameters != nullptr) {
    LoadTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE, fTMParameters->FN);
    UpdateTmSummaryLabels();
  }

  const auto boxes = DatumNameBoxes(*this);
  for (size_t k = 0; k < boxes.size(); ++k) boxes[k]->setText(Q(s.datumBoxes[k]));
  eDatum7->setText(Q(s.kmzToDxfDatum));
  SetEditColor(eDatum7, static_cast<TColor>(s.kmzToDxfColor));

  // The left panel keeps the stored width; the splitter gives any other
  // width change of the page to the drawing views. A page that was never
  // shown has no geometry yet, and a splitter scales sizes to its own width,
  // so page 7 first takes the size of the page on show.
  if (QWidget* shown = TabDatum->currentWidget(); shown != nullptr && shown != tKMZTools) {
    tKMZTools->resize(shown->size());
    if (tKMZTools->layout() != nullptr) tKMZTools->layout()->activate();
  }
  Splitter3->setStretchFactor(0, 0);
  Splitter3->setStretchFactor(1, 1);
  Splitter3->setSizes({s.splitter3Position, std::max(Splitter3->width() - s.splitter3Position, 1)});

  const auto values = TransformedValueEdits(*this);
  for (size_t k = 0; k < values.size(); ++k) values[k]->setText(Q(s.transformedValues[k]));

  SetActivePageIndex(s.activePageIndex);
  CloseToTray1->setChecked(s.closeToTray);
  SensorFormatString->setCurrentText(Q(s.sensorStringFormat));
  ZeroDepth->setCurrentText(Q(s.zeroDepthClean));
}

void TGeoForm::SaveSettingsFile() {
  GeodarixSettings s;
  s.affineFileName = S(AffFileName->text());
  const auto affine = AffineLabels(*this);
  for (size_t k = 0; k < affine.size(); ++k) s.affine[k] = S(affine[k]->text());
  s.similarityFileName = S(SimilFileName->text());
  s.xOrigin = S(aa0->text());
  s.yOrigin = S(aa1->text());
  s.rotation = S(bb0->text());
  s.scale = S(bb1->text());
  if (fd != nullptr) {
    for (bool datumA : {true, false}) {
      const auto edits = SettingsFileDatumEdits(datumA);
      const auto fields = DatumFields(datumA ? s.blueDatum : s.greenDatum);
      for (size_t k = 0; k < edits.size(); ++k) *fields[k] = S(edits[k]->text());
    }
  }
  const auto boxes = DatumNameBoxes(*this);
  for (size_t k = 0; k < boxes.size(); ++k) s.datumBoxes[k] = S(boxes[k]->text());
  s.kmzToDxfDatum = S(eDatum7->text());
  s.kmzToDxfColor = static_cast<int>(EditColor(eDatum7));
  s.splitter3Position = Splitter3->sizes().value(0, Panel1->width());
  s.styleName = S(CurrentThemeName());
  const auto values = TransformedValueEdits(*this);
  for (size_t k = 0; k < values.size(); ++k) s.transformedValues[k] = S(values[k]->text());
  s.sensorStringFormat = S(SensorFormatString->currentText());
  s.zeroDepthClean = S(ZeroDepth->currentText());
  s.activePageIndex = TabDatum->currentIndex();

  IniFile ini(Paths::IniPath());
  WriteGeodarixSettings(ini, s);
}
