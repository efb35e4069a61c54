// The estimation pages of the main window: loading control points, the
// affine, similarity and Helmert estimations with their reports, applying the
// two-dimensional parameters to grids, and the hand-over to the new-datum
// window. The computations live in estimation/; these handlers move texts
// between the controls and that code and show what went wrong.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <memory>
#include <utility>
#include <vector>

#include "geodarix/Globals.h"
#include "geodarix/TFormOutput.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/estimation/AffineEstimation.h"
#include "geodarix/estimation/GridTransformation.h"
#include "geodarix/estimation/HelmertEstimation.h"
#include "geodarix/estimation/SimilarityEstimation.h"
#include "geodarix/estimation/TFormEnterData.h"
#include "geodarix/files/ControlPoints.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/NumberText.h"
#include "platform/widgets/Dialogs.h"

namespace {

const char* const kOpenTitle = "OPEN ASCII FILE";
const char* const kSingleSolution = "This is a single solution. No adjustment can be done.";
const char* const kIncorrectFile =
    "Warning: Incorrect coordinate file; \nThe file does not contain sufficient amount of points required.";
const char* const kApplyFailed = "Please first calculate the transformation\nparameters. Than load a file into the cells.";

QString NoSolution(int minimum) {
  return QString("Warning: There is no solution; \nThe minimum control points required are %1.").arg(minimum);
}

QString PossiblyIncorrect(int minimum) {
  return QString("Warning: Possibly incorrect data file; \nOpen a coordinate file containing minimum %1 pares of points.")
      .arg(minimum);
}

QString CannotOpen(const QString& path) { return "Error: The file could not be opened:\n" + path; }

// The report window of one estimation: published in FormOutput while the
// handler runs, freed (and unpublished) on every way out.
class ReportWindow {
 public:
  explicit ReportWindow(QWidget* owner) : window_(std::make_unique<TFormOutput>(owner)) {
    FormOutput = window_.get();
  }
  ~ReportWindow() { FormOutput = nullptr; }
  ReportWindow(const ReportWindow&) = delete;
  ReportWindow& operator=(const ReportWindow&) = delete;

  void SetText(const std::string& text) { window_->HelmertMemo->setPlainText(QString::fromStdString(text)); }
  void ShowWhenTicked(const QCheckBox* report) {
    if (report->isChecked()) window_->exec();
  }

 private:
  std::unique_ptr<TFormOutput> window_;
};

// Runs one grid application with the progress window, and turns its failures
// into the page's messages: a bad row is named, anything else points at the parameters.
template <typename Apply>
void RunGridApplication(TStringGrid* written, Apply apply) {
  ProgressSession progress(fProgressBar);
  try {
    ClearGridRows(written);
    apply([&progress](int position, int maximum) {
      if (position == 0)
        progress.SetRange(maximum);
      else
        progress.Item(position);
    });
  } catch (const GridCellError& error) {
    ShowMessage(QString::fromStdString(error.what()));
  } catch (const std::exception&) {
    ShowMessage(kApplyFailed);
  }
}

std::string Text(const QLabel* label) { return label->text().toStdString(); }

// The controls of one two-dimensional estimation page.
struct PlanarPage {
  TStringGrid* controlPoints;
  std::vector<QLabel*> parameters;  // in the order the estimation's texts come
  QLineEdit* fileName;
  TStringGrid* source;
  TStringGrid* target;
  QCheckBox* report;
  int minimum;  // control points the estimation needs
};

PlanarPage AffinePage(TGeoForm& form) {
  return {.controlPoints = form.AffineGr,
          .parameters = {form.A0, form.A1, form.A2, form.B0, form.B1, form.B2},
          .fileName = form.AffFileName,
          .source = form.affInput,
          .target = form.affOutput,
          .report = form.ChkBoxAfn,
          .minimum = 3};
}

PlanarPage SimilarityPage(TGeoForm& form) {
  return {.controlPoints = form.SimilarityGrd,
          .parameters = {form.aa0, form.aa1, form.bb0, form.bb1},
          .fileName = form.SimilFileName,
          .source = form.SimilSourGrd,
          .target = form.SimilTargGrd,
          .report = form.ChkBoxSml,
          .minimum = 2};
}

// Asks for a control point file and shows it on the page; the parameters and
// grids of an earlier file are cleared.
void LoadPlanarControlPoints(TGeoForm* form, const PlanarPage& page) {
  const QString path = form->ExecuteOpenDialog1(kOpenTitle);
  if (path.isEmpty()) return;
  // The loader leaves the grid untouched when the file cannot be opened; then
  // nothing on the page changes and the path is not shown as loaded.
  if (LoadControlPoints2D(path.toStdString(), *page.controlPoints->Model()) == ControlPointLoad::kNotOpened) {
    ShowMessage(CannotOpen(path));
    return;
  }
  form->Status->SetPanelText(2, path);
  SetGridHeaders(page.controlPoints, "No X(E)old Y(N)old  X(E)new Y(N)new");
  for (QLabel* label : page.parameters) label->setText(QString());
  page.fileName->setText(path);
  ClearGridRows(page.target);
  ClearGridRows(page.source);
  // The grid's first row holds the headers.
  const int points = page.controlPoints->RowCount() - 1;
  if (points == page.minimum)
    ShowMessage(kSingleSolution);
  else if (points < page.minimum)
    ShowMessage(kIncorrectFile);
}

// Estimates the page's parameters, shows them and, when asked, the report.
template <auto Estimate, auto Report, auto ParameterTexts>
void EstimatePlanar(TGeoForm* form, const PlanarPage& page) {
  if (page.controlPoints->RowCount() - 1 < page.minimum) {
    ShowMessage(NoSolution(page.minimum));
    return;
  }
  ReportWindow report(form);
  ClearGridRows(page.source);
  ClearGridRows(page.target);
  decltype(ParameterTexts(std::declval<const PlanarFit&>())) texts;
  try {
    const PlanarFit fit = Estimate(*page.controlPoints->Model());
    report.SetText(Report(*page.controlPoints->Model(), fit));
    texts = ParameterTexts(fit);
  } catch (const std::exception&) {
    ShowMessage(PossiblyIncorrect(page.minimum));
    return;
  }
  for (size_t k = 0; k < texts.size(); ++k) page.parameters[k]->setText(QString::fromStdString(texts[k]));
  report.ShowWhenTicked(page.report);
}

}  // namespace

// ---- page 4: affine -------------------------------------------------------------------

void TGeoForm::SpeedButton54Click() { LoadPlanarControlPoints(this, AffinePage(*this)); }

void TGeoForm::SpeedButton17Click() {
  EstimatePlanar<EstimateAffine, AffineReport, AffineParameterTexts>(this, AffinePage(*this));
}

std::array<std::string, 6> TGeoForm::ShownAffineParameters() const {
  return {Text(A0), Text(A1), Text(A2), Text(B0), Text(B1), Text(B2)};
}

std::array<std::string, 4> TGeoForm::ShownSimilarityParameters() const {
  return {Text(aa0), Text(aa1), Text(bb0), Text(bb1)};
}

void TGeoForm::SpeedButton18Click() {
  RunGridApplication(affOutput, [this](const GridProgress& progress) {
    ApplyAffineToGrid(kForward, progress, *affInput->Model(), *affOutput->Model(),
                      ShownAffineParameters());
  });
}

void TGeoForm::SpeedButton19Click() {
  RunGridApplication(affInput, [this](const GridProgress& progress) {
    ApplyAffineToGrid(kInverse, progress, *affInput->Model(), *affOutput->Model(),
                      ShownAffineParameters());
  });
}

// The path is shown as chosen: file names differ by letter case here.
void TGeoForm::AffFileNameChange() { AffFileName->selectAll(); }

// ---- page 5: similarity ------------------------------------------------------------------

void TGeoForm::SpeedButton53Click() { LoadPlanarControlPoints(this, SimilarityPage(*this)); }

void TGeoForm::SpeedButton20Click() {
  EstimatePlanar<EstimateSimilarity, SimilarityReport, SimilarityParameterTexts>(this, SimilarityPage(*this));
}

void TGeoForm::SpeedButton21Click() {
  RunGridApplication(SimilTargGrd, [this](const GridProgress& progress) {
    ApplySimilarityToGrid(kForward, progress, *SimilSourGrd->Model(), *SimilTargGrd->Model(),
                          ShownSimilarityParameters());
  });
}

void TGeoForm::SpeedButton22Click() {
  RunGridApplication(SimilSourGrd, [this](const GridProgress& progress) {
    ApplySimilarityToGrid(kInverse, progress, *SimilSourGrd->Model(), *SimilTargGrd->Model(),
                          ShownSimilarityParameters());
  });
}

void TGeoForm::SimilFileNameChange() { SimilFileName->selectAll(); }

// ---- page 6: inverse Helmert ---------------------------------------------------------------

void TGeoForm::SpeedButton52Click() {
  const QString path = ExecuteOpenDialog1(kOpenTitle);
  if (path.isEmpty()) return;
  if (LoadControlPoints3D(path.toStdString(), *helmStrGrd->Model()) == ControlPointLoad::kNotOpened) {
    ShowMessage(CannotOpen(path));
    return;
  }
  SetGridHeaders(helmStrGrd, "No Xwgs Ywgs Zwgs Xloc Yloc Zloc");
  if (helmStrGrd->RowCount() >= 4)
    Status->SetPanelText(2, "File: " + path);
  else
    ShowMessage(kIncorrectFile);
}

void TGeoForm::SpeedButton23Click() {
  if (helmStrGrd->RowCount() < 4) {
    ShowMessage(NoSolution(3));
    return;
  }
  ReportWindow report(this);
  HelmertParameterTexts boxes;
  try {
    const std::vector<HelmertControlPoint> points = ReadHelmertControlPoints(*helmStrGrd->Model());
    const HelmertFit fit = FitHelmert(points);
    boxes = HelmertBoxTexts(fit);
    const ReportEllipsoid wgs84{StrToFloat(SemiM->text().toStdString()),
                                1 / StrToFloat(IFlat->text().toStdString())};
    report.SetText(HelmertReport(*helmStrGrd->Model(), points, fit, boxes, wgs84));
  } catch (const std::exception&) {
    ShowMessage(PossiblyIncorrect(3));
    BitBtnHelmert->setEnabled(false);
    return;
  }
  const std::pair<QLabel*, const std::string*> results[] = {{scale, &boxes.scale}, {rx, &boxes.rx}, {ry, &boxes.ry},
                                                             {rz, &boxes.rz},       {dx, &boxes.dx}, {dy, &boxes.dy},
                                                             {dz, &boxes.dz}};
  for (const auto& [label, text] : results) label->setText(QString::fromStdString(*text));
  report.ShowWhenTicked(ChkBoxHlm);
  BitBtnHelmert->setEnabled(true);
}

void TGeoForm::BitBtnHelmertClick() {
  TFormEnterData window(this);
  window.exec();
}
