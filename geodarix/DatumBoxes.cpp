#include "geodarix/DatumBoxes.h"

#include <QLineEdit>

#include "geodarix/EditColor.h"
#include "geodarix/FieldError.h"
#include "geodarix/Globals.h"
#include "geodarix/PointConversion.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TmParams.h"
#include "geodarix/estimation/DatumWindow.h"
#include "platform/NumberText.h"

namespace {

// 0: no pairing; otherwise which datum (0 = A, 1 = B) each box names.
bool PairDatums(const QLineEdit* nameA, const QLineEdit* nameB, const QLineEdit* box1,
                const QLineEdit* box2, int& first, int& second) {
  const QString& a = nameA->text();
  const QString& b = nameB->text();
  const QString& one = box1->text();
  const QString& two = box2->text();
  if (one == a && two == b) { first = 0; second = 1; return true; }
  if (one == b && two == a) { first = 1; second = 0; return true; }
  if (one == a && two == a) { first = 0; second = 0; return true; }
  if (one == b && two == b) { first = 1; second = 1; return true; }
  return false;
}

std::string Flattening(const QLineEdit* inverseFlattening) {
  return FloatToStr(1.0L / StrToFloat(RequireSingleNumber(inverseFlattening)));
}

void AppendDatum(std::string& text, const DatumEdits& edits) {
  for (size_t i = 0; i < edits.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += i == 1 ? Flattening(edits[i]) : RequireSingleNumber(edits[i]);
  }
}

}  // namespace

void ToggleDatumName(QLineEdit* box, const QLineEdit* nameA, const QLineEdit* nameB) {
  if (box->text() != nameA->text())
    box->setText(nameA->text());
  else
    box->setText(nameB->text());
}

void ColorDatumName(QLineEdit* box, const QLineEdit* nameA, const QLineEdit* nameB) {
  if (box->text() == nameA->text())
    SetEditColor(box, EditColor(nameA));
  else if (box->text() == nameB->text())
    SetEditColor(box, EditColor(nameB));
  else
    SetEditColor(box, clRed);
}

void MarkDatumUnselected(QLineEdit* box) {
  box->setText(kUnselectedDatum);
  SetEditColor(box, clRed);
}

std::string BuildDatumPairParams(const QLineEdit* nameA, const QLineEdit* nameB,
                                 const QLineEdit* box1, const QLineEdit* box2,
                                 const DatumEdits& datumA, const DatumEdits& datumB) {
  int first = 0, second = 0;
  if (!PairDatums(nameA, nameB, box1, box2, first, second)) return {};
  std::string text;
  AppendDatum(text, first == 0 ? datumA : datumB);
  AppendDatum(text, second == 0 ? datumA : datumB);
  return text;
}

std::string BuildEllipsoidPairParams(const QLineEdit* nameA, const QLineEdit* nameB,
                                     const QLineEdit* box1, const QLineEdit* box2,
                                     const QLineEdit* aA, const QLineEdit* invFA,
                                     const QLineEdit* aB, const QLineEdit* invFB) {
  int first = 0, second = 0;
  if (!PairDatums(nameA, nameB, box1, box2, first, second)) return {};
  const QLineEdit* a1 = first == 0 ? aA : aB;
  const QLineEdit* f1 = first == 0 ? invFA : invFB;
  const QLineEdit* a2 = second == 0 ? aA : aB;
  const QLineEdit* f2 = second == 0 ? invFA : invFB;
  return RequireSingleNumber(a1) + " " + Flattening(f1) + " " + RequireSingleNumber(a2) + " " +
         Flattening(f2);
}

ConversionParams BuildConversionParams(const QLineEdit* box1, const QLineEdit* box2,
                                       const std::optional<TmBoxes>& tm) {
  ConversionParams params;
  params.datums = BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, box1, box2, fd->DatumAEdits(),
                                       fd->DatumBEdits());
  if (params.datums.empty() || !tm) return params;
  params.ellipsoids = BuildEllipsoidPairParams(fd->TargetDatumName, fd->SourceDatumName, tm->grid, tm->geographic,
                                               fd->WGSa, fd->WGSf_1, fd->LOCa, fd->LOCf_1);
  params.tm = BuildTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                            fTMParameters->FN);
  return params;
}
