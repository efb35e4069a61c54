// Grid conversions of the geodesy program through the real batch handlers:
// the TM page forward and back and the datum page, on grids of up to 500,000
// rows, reading the source grid and writing the target grid included.
// Prints rows per second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <random>
#include <sys/resource.h>

#include "geodarix/DatumBoxes.h"
#include "geodarix/GeodarixWindows.h"
#include "geodarix/Globals.h"
#include "geodarix/PointConversion.h"
#include "geodarix/TmParams.h"
#include "geodarix/files/GridColumns.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"

namespace {

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Program {
 public:
  Program() {
    setenv("GEODARIX_PROGRAM_DIR", dir_.path().toUtf8().constData(), 1);
    Paths::Init(dir_.filePath("geodarix").toStdString(), "GEODARIX_PROGRAM_DIR");
    windows_ = std::make_unique<GeodarixWindows>();
    TGeoForm& form = windows_->MainWindow();
    form.show();
    QApplication::processEvents();
    fd->TargetDatumName->setText("WGS84");
    fd->WGSa->setText("6378137");
    fd->WGSf_1->setText("298.257223563");
    for (QLineEdit* e : {fd->WGSm, fd->WGSrx, fd->WGSry, fd->WGSrz, fd->WGSdx, fd->WGSdy, fd->WGSdz}) e->setText("0");
    fd->SourceDatumName->setText("ED50");
    fd->LOCa->setText("6378388");
    fd->LOCf_1->setText("297");
    const char* b[7] = {"-1.2", "0.15", "0.2", "-0.35", "-84", "-107", "-120"};
    QLineEdit* edits[7] = {fd->LOCm, fd->LOCrx, fd->LOCry, fd->LOCrz, fd->LOCdx, fd->LOCdy, fd->LOCdz};
    for (int i = 0; i < 7; ++i) edits[i]->setText(b[i]);
    fTMParameters->CM->setText("33");
    fTMParameters->RL->setText("0");
    fTMParameters->SF->setText("0.9996");
    fTMParameters->FE->setText("500000");
    fTMParameters->FN->setText("0");
    for (TClickableEdit* box : {form.Datum3, form.Datum5}) emit box->Click();  // datum A
    for (TClickableEdit* box : {form.Datum4, form.Datum6}) {
      emit box->Click();
      emit box->Click();  // datum B
    }
  }
  TGeoForm& Form() { return windows_->MainWindow(); }

  // Seeded geographic points around the central meridian, as typed (D form).
  static void FillGeographic(TStringGrid* grid, int rows) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> lat(30, 45), lon(30, 36), h(0, 500);
    grid->BeginUpdate();
    grid->SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
      grid->SetCell(0, r, IntToStr(r));
      grid->SetCell(1, r, FloatToStrF(lat(random), ffFixed, 18, 9));
      grid->SetCell(2, r, FloatToStrF(lon(random), ffFixed, 18, 9));
      grid->SetCell(3, r, FloatToStrF(h(random), ffFixed, 18, 3));
    }
    grid->EndUpdate();
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<GeodarixWindows> windows_;
};

// Made on first use and destroyed before the application object.
std::unique_ptr<Program> theProgram;

Program& TheProgram() {
  if (!theProgram) theProgram = std::make_unique<Program>();
  return *theProgram;
}

void Report(benchmark::State& state, int rows) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                                                benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

void TmForward(benchmark::State& state) {
  TGeoForm& form = TheProgram().Form();
  const int rows = static_cast<int>(state.range(0));
  Program::FillGeographic(form.utmDMS, rows);
  for (auto _ : state) form.SpeedButton11Click();
  if (form.utmEN->RowCount() != rows + 1 || form.utmEN->Cell(1, rows).empty()) state.SkipWithError("not converted");
  Report(state, rows);
}

void TmBack(benchmark::State& state) {
  TGeoForm& form = TheProgram().Form();
  const int rows = static_cast<int>(state.range(0));
  Program::FillGeographic(form.utmDMS, rows);
  form.SpeedButton11Click();
  for (auto _ : state) form.SpeedButton12Click();
  if (form.utmDMS->Cell(1, rows).empty()) state.SkipWithError("not converted");
  Report(state, rows);
}

void DatumForward(benchmark::State& state) {
  TGeoForm& form = TheProgram().Form();
  const int rows = static_cast<int>(state.range(0));
  Program::FillGeographic(form.datumTrGrid1, rows);
  for (auto _ : state) form.SpeedButton7Click();
  if (form.datumTrGrid2->Cell(1, rows).empty()) state.SkipWithError("not converted");
  Report(state, rows);
}

// The same TM conversion without the grids: what the core calls and the
// number texts cost on their own.
void TmForwardRowsOnly(benchmark::State& state) {
  TGeoForm& form = TheProgram().Form();
  const int rows = static_cast<int>(state.range(0));
  Program::FillGeographic(form.utmDMS, rows);
  const GridColumns source = ReadGridColumns(form.utmDMS);
  ConversionParams params;
  params.datums = BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, form.Datum5, form.Datum6,
                                       fd->DatumAEdits(), fd->DatumBEdits());
  params.ellipsoids = BuildEllipsoidPairParams(fd->TargetDatumName, fd->SourceDatumName, form.Datum6,
                                               form.Datum5, fd->WGSa, fd->WGSf_1, fd->LOCa, fd->LOCf_1);
  params.tm = BuildTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                            fTMParameters->FN);
  for (auto _ : state) benchmark::DoNotOptimize(ConvertGridRows(CoreCall::GeographicToGrid, source, params, 3, 8));
  Report(state, rows);
}

}  // namespace

BENCHMARK(TmForwardRowsOnly)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TmForward)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TmBack)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DatumForward)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theProgram.reset();
  return 0;
}
