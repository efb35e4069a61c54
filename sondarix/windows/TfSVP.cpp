#include "sondarix/windows/TfSVP.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/InlineProgressDisplay.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/SvpLinesView.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "sondarix/survey/OffsetsLog.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpLinesModel.h"
#include "sondarix/survey/SvpMemoFiles.h"
#include "sondarix/survey/SvpTemplateDetection.h"

TfSVP* fSVP = nullptr;

namespace {

const char* const kSection = "SVP";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// English for "en", Turkish for any other language code.
QString Say(const char* english, const char* turkish) {
  return QString::fromUtf8(IsEnglish(TOffsets::LanguageCode()) ? english : turkish);
}

template <class List>
List* InGroup(List* list, QWidget* owner, const char* name, const char* title, QGridLayout* grid, int column) {
  auto* group = new QGroupBox(title, owner);
  list->setParent(group);
  list->setObjectName(name);
  (new QVBoxLayout(group))->addWidget(list);
  grid->addWidget(group, 0, column);
  return list;
}

QPlainTextEdit* Memo(QWidget* owner, const char* name, const char* title, QGridLayout* grid, int column) {
  auto* memo = InGroup(new QPlainTextEdit, owner, name, title, grid, column);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

SvpLinesView* LinesView(QWidget* owner, SvpLinesModel* model, const char* name, const char* title,
                        QGridLayout* grid, int column) {
  auto* view = InGroup(new SvpLinesView, owner, name, title, grid, column);
  view->setModel(model);
  return view;
}

QPushButton* Arrow(QWidget* owner, const char* name, QGridLayout* grid, int column) {
  auto* button = new QPushButton(QString::fromUtf8("\u2192"), owner);
  button->setObjectName(name);
  button->setFixedWidth(28);
  grid->addWidget(button, 0, column, Qt::AlignVCenter);
  return button;
}

}  // namespace

TfSVP::TfSVP(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("fSVP");
  setWindowTitle("Sound Velocity");
  resize(703, 369);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QGridLayout;
  layout->addLayout(lists, 1);
  SourceLines = new SvpLinesModel(this);
  ExtractedLines = new SvpLinesModel(this);
  mRawSVData = LinesView(this, SourceLines, "mRawSVData", "Source SVP Data", lists, 0);
  bRawToSVV = Arrow(this, "bRawToSVV", lists, 1);
  mRawSVExtracted = LinesView(this, ExtractedLines, "mRawSVExtracted", "Raw SV values", lists, 2);
  bSVVtoAveragedSV = Arrow(this, "bSVVtoAveragedSV", lists, 3);
  mSortedAveragedSV = Memo(this, "mSortedAveragedSV", "Averaged SV Values", lists, 4);
  bAveragedSVtoSVP = Arrow(this, "bAveragedSVtoSVP", lists, 5);
  mSVPColumn = Memo(this, "mSVPColumn", "SV Column", lists, 6);
  for (int column : {0, 2, 4, 6}) lists->setColumnStretch(column, 1);
  lists->setColumnStretch(0, 2);

  auto* parameters = new QGroupBox(this);
  parameters->setObjectName("gParameters");
  auto* row = new QHBoxLayout(parameters);
  eSearchString = new QLineEdit(kDefaultSvpTemplate, parameters);
  eSearchString->setObjectName("eSearchString");
  eMaxDepth = new QLineEdit("200", parameters);
  eMaxDepth->setObjectName("eMaxDepth");
  eMaxDepth->setMaximumWidth(60);
  row->addWidget(new QLabel("Format Identifier for SV & P", parameters));
  row->addWidget(eSearchString, 1);
  row->addWidget(new QLabel("Max Depth", parameters));
  row->addWidget(eMaxDepth);
  rSVFirst = new QRadioButton("SV first", parameters);
  rSVFirst->setObjectName("rSVFirst");
  rSVFirst->setChecked(true);
  rDFirst = new QRadioButton("Depth first", parameters);
  rDFirst->setObjectName("rDFirst");
  row->addWidget(rSVFirst);
  row->addWidget(rDFirst);
  layout->addWidget(parameters);

  auto* buttons = new QHBoxLayout;
  cUseSVP = new QCheckBox("Use Sound Velocity Profile", this);
  cUseSVP->setObjectName("cUseSVP");
  BitBtn1 = new QPushButton("SVP", this);
  BitBtn1->setObjectName("BitBtn1");
  bGraph = new QPushButton("Graph", this);
  bGraph->setObjectName("bGraph");
  bSaveClose = new QPushButton("Save && Close", this);
  bSaveClose->setObjectName("bSaveClose");
  bSaveClose->setEnabled(false);
  lProgress = new QLabel(this);
  lProgress->setObjectName("lProgress");
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName("pbProgress");
  pbProgress->setRange(0, 1000);
  pbProgress->setTextVisible(false);
  lProgress->hide();
  pbProgress->hide();
  runner_ = std::make_unique<BackgroundWork>(std::make_unique<InlineProgressDisplay>(*lProgress, *pbProgress));
  buttons->addWidget(cUseSVP);
  buttons->addStretch(1);
  buttons->addWidget(lProgress);
  buttons->addWidget(pbProgress, 1);
  for (QPushButton* button : {BitBtn1, bGraph, bSaveClose}) buttons->addWidget(button);
  layout->addLayout(buttons);

  mDefault = new QMenu(this);
  mDefault->setObjectName("mDefault");
  Defaults1 = mDefault->addAction("Defaults");
  Defaults1->setObjectName("Defaults1");
  AutoDedetct1 = mDefault->addAction("Auto Dedetct");
  AutoDedetct1->setObjectName("AutoDedetct1");
  for (QWidget* control : std::initializer_list<QWidget*>{parameters, eSearchString, eMaxDepth, rSVFirst, rDFirst}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { mDefault->popup(control->mapToGlobal(at)); });
  }
  eSearchString->installEventFilter(this);

  connect(BitBtn1, &QPushButton::clicked, this, &TfSVP::BitBtn1Click);
  connect(bRawToSVV, &QPushButton::clicked, this, &TfSVP::bRawToSVVClick);
  connect(bSVVtoAveragedSV, &QPushButton::clicked, this, &TfSVP::bSVVtoAveragedSVClick);
  connect(bAveragedSVtoSVP, &QPushButton::clicked, this, &TfSVP::bAveragedSVtoSVPClick);
  connect(bSaveClose, &QPushButton::clicked, this, &TfSVP::BitBtn2Click);
  connect(bGraph, &QPushButton::clicked, this, &TfSVP::bGraphClick);
  connect(Defaults1, &QAction::triggered, this, &TfSVP::Defaults1Click);
  connect(AutoDedetct1, &QAction::triggered, this, &TfSVP::AutoDedetct1Click);
  // Every change of the switch, by the user or by code, runs its handler.
  connect(cUseSVP, &QCheckBox::toggled, this, &TfSVP::cUseSVPClick);
  FormCreate();
}

TfSVP::~TfSVP() = default;

std::vector<std::string> TfSVP::MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  const QStringList split = text.split(QChar('\n'));
  lines.reserve(static_cast<size_t>(split.size()));
  for (const QString& line : split) lines.push_back(Utf8ToCp1254(line.toStdString()));
  return lines;
}

void TfSVP::SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += Cp1254ToUtf8(lines[i]);
  }
  memo->setPlainText(Q(text));
}

std::shared_ptr<const SvpLines> TfSVP::ListLines(const std::string& name) const {
  if (name == "mRawSVData") return SourceLines->Lines();
  if (name == "mRawSVExtracted") return ExtractedLines->Lines();
  return std::make_shared<const SvpLines>(MemoLines(findChild<QPlainTextEdit*>(QString::fromStdString(name))));
}

void TfSVP::SetListLines(const std::string& name, SvpLines lines) {
  if (name == "mRawSVData") {
    SourceLines->SetLines(std::make_shared<const SvpLines>(std::move(lines)));
  } else if (name == "mRawSVExtracted") {
    ExtractedLines->SetLines(std::make_shared<const SvpLines>(std::move(lines)));
  } else {
    SetMemoLines(findChild<QPlainTextEdit*>(QString::fromStdString(name)), lines.ToVector());
  }
}

void TfSVP::FormCreate() {
  const std::string date = TodayString();
  for (const char* name : kSvpMemoNames) {
    // Each list on its own: a copy that cannot be read leaves the others.
    try {
      SvpLines lines;
      if (LoadSvpMemoCopy(SvpProgramCopyPath(name), lines)) SetListLines(name, std::move(lines));
      if (LoadSvpMemoCopy(SvpDatedCopyPath(name, date), lines)) SetListLines(name, std::move(lines));
    } catch (const std::exception&) {
    }
  }
  const IniFile ini(Paths::IniPath());
  eSearchString->setText(Q(ini.ReadString(kSection, "eSearchString", eSearchString->text().toStdString())));
  eMaxDepth->setText(Q(ini.ReadString(kSection, "eMaxDepth", eMaxDepth->text().toStdString())));
  rSVFirst->setChecked(ini.ReadBool(kSection, "rSVFirst", true));
  rDFirst->setChecked(ini.ReadBool(kSection, "rDFirst", false));
  cUseSVP->setChecked(ini.ReadBool(kSection, "cUseSVP", false) && ColumnHasValues(MemoLines(mSVPColumn)));
}

void TfSVP::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TfSVP::FormShow() { RestoreFormPosition(this, 0); }

void TfSVP::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  QWidget::closeEvent(event);
}

void TfSVP::FormCloseQuery() {
  IniFile ini(Paths::IniPath());
  ini.WriteBool(kSection, "cUseSVP", cUseSVP->isChecked());
  ini.WriteString(kSection, "eSearchString", eSearchString->text().toStdString());
  ini.WriteString(kSection, "eMaxDepth", eMaxDepth->text().toStdString());
  ini.WriteBool(kSection, "rSVFirst", rSVFirst->isChecked());
  ini.WriteBool(kSection, "rDFirst", rDFirst->isChecked());
}

bool TfSVP::eventFilter(QObject* watched, QEvent* event) {
  if (watched == eSearchString && event->type() == QEvent::MouseButtonDblClick) eSearchStringDblClick();
  return QWidget::eventFilter(watched, event);
}

void TfSVP::StartStep(const QString& what, std::function<void(const SvpProgress&)> work,
                      std::function<void()> done) {
  if (!stepRunning_) {
    stepRunning_ = true;
    saveCloseBeforeStep_ = bSaveClose->isEnabled();
    for (QPushButton* button : {BitBtn1, bRawToSVV, bSVVtoAveragedSV, bAveragedSVtoSVP, bGraph, bSaveClose})
      button->setEnabled(false);
    SetListsEditable(false);
  }
  runner_->Start(
      what, 0,
      [work = std::move(work)](WorkProgress& progress) {
        work([&progress](double fractionDone) {
          progress.SetPermille(static_cast<int>(fractionDone * 1000));
          return !progress.CancelRequested();
        });
      },
      [this, done = std::move(done)](std::exception_ptr failure) {
        if (failure) {
          // The window stays usable; the error reaches the application's dialog.
          EndStep();
          std::rethrow_exception(failure);
        }
        done();
      });
}

void TfSVP::FinishListEdits() {
  for (SvpLinesView* view : {mRawSVData, mRawSVExtracted}) view->FinishEditing();
}

void TfSVP::SetListsEditable(bool editable) {
  FinishListEdits();
  for (SvpLinesModel* model : {SourceLines, ExtractedLines}) model->SetEditable(editable);
}

void TfSVP::EndStep() {
  stepRunning_ = false;
  SetListsEditable(true);
  for (QPushButton* button : {BitBtn1, bRawToSVV, bSVVtoAveragedSV, bAveragedSVtoSVP, bGraph})
    button->setEnabled(true);
  bSaveClose->setEnabled(saveCloseBeforeStep_);
}

void TfSVP::BitBtn1Click() {
  if (stepRunning_) return;
  FileDialogOptions options;
  options.filter = "Sound Velocity File [*.*]|*.*";
  options.defaultExt = "*.*";
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, options);
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  auto loaded = std::make_shared<SvpLines>();
  auto read = std::make_shared<bool>(false);
  StartStep(
      Say("Reading the probe file...", "Sonda dosyası okunuyor..."),
      [path, loaded, read](const SvpProgress&) {
        *read = SvpLines::FromFile(path, *loaded);
      },
      [this, loaded, read, name = chosen.fileName] {
        EndStep();
        if (!*read) {
          ShowMessage("Cannot open file \"" + name + "\".");
          return;
        }
        ExtractedLines->Clear();
        for (QPlainTextEdit* memo : {mSortedAveragedSV, mSVPColumn}) memo->clear();
        SourceLines->SetLines(loaded);
      });
}

void TfSVP::bRawToSVVClick() {
  if (stepRunning_) return;
  FinishListEdits();
  ExtractedLines->Clear();
  for (QPlainTextEdit* memo : {mSortedAveragedSV, mSVPColumn}) memo->clear();
  ExtractFrom(SourceLines->Lines(), 0, std::make_shared<SvpLines>());
}

// One run of the extraction up to the next out-of-range sample; the question
// is asked on the window thread and the next run goes on after that line.
void TfSVP::ExtractFrom(std::shared_ptr<const SvpLines> source, size_t from, std::shared_ptr<SvpLines> extracted) {
  const std::string templ = Utf8ToCp1254(eSearchString->text().toStdString());
  const bool svFirst = rSVFirst->isChecked();
  if (from == 0) extracted->reserve(source->size(), 12);
  auto end = std::make_shared<SvpExtractionEnd>();
  StartStep(
      Say("Extracting sound velocities...", "Ses hızları ayıklanıyor..."),
      [source, from, templ, svFirst, extracted, end](const SvpProgress& progress) {
        *end = ExtractSoundVelocitiesFrom(*source, from, templ, svFirst, *extracted, progress);
      },
      [this, source, extracted, end] {
        if (end->reason == SvpExtractionEnd::Reason::OutOfRange) {
          const QString value = Q(FloatToStr(end->sv)), number = QString::number(end->line + 1);
          const QString text =
              Say("Value exceeds SV range! Please correct %1 value at line %2 in source file. This line will be "
                  "skipped.",
                  "Bu değer belkenen ses hızı aralığında değl! Ses hızı %1'nin bulunduğu satır %2 "
                  "kullanılmayacaktır.")
                  .arg(value, number);
          if (MessageDlg(text, TMsgDlgType::mtWarning, mbOKCancel) == mrOk) {
            ExtractFrom(source, end->line + 1, extracted);
            return;
          }
        }
        EndStep();
        ExtractedLines->SetLines(extracted);
      });
}

bool TfSVP::MaxDepthForStep(int& maxDepth, const std::vector<QPlainTextEdit*>& emptiedOnConversionError) {
  bool inRange = false;
  try {
    inRange = ParseMaxDepth(eMaxDepth->text().toStdString(), maxDepth);
  } catch (const ConversionError&) {
    for (QPlainTextEdit* memo : emptiedOnConversionError) memo->clear();
    throw;
  }
  // Refused before any list is emptied: a huge depth would make lists of
  // that many lines.
  if (!inRange)
    ShowMessage(Say("Max depth must be a whole number of metres from 0 to 12000.",
                    "En büyük derinlik 0 ile 12000 metre arasında bir tam sayı olmalıdır."));
  return inRange;
}

void TfSVP::bSVVtoAveragedSVClick() {
  if (stepRunning_) return;
  int maxDepth = 0;
  if (!MaxDepthForStep(maxDepth, {mSortedAveragedSV, mSVPColumn})) return;
  for (QPlainTextEdit* memo : {mSortedAveragedSV, mSVPColumn}) memo->clear();
  FinishListEdits();
  auto averaged = std::make_shared<std::vector<std::string>>();
  StartStep(
      Say("Averaging per metre...", "Metre başına ortalama alınıyor..."),
      [extracted = ExtractedLines->Lines(), maxDepth, averaged](const SvpProgress& progress) {
        *averaged = AverageSoundVelocities(*extracted, maxDepth, progress);
      },
      [this, averaged] {
        EndStep();
        SetMemoLines(mSortedAveragedSV, *averaged);
      });
}

void TfSVP::bAveragedSVtoSVPClick() {
  if (stepRunning_) return;
  int maxDepth = 0;
  if (!MaxDepthForStep(maxDepth, {mSVPColumn})) return;
  const SvpColumnResult result = BuildSvpColumn(MemoLines(mSortedAveragedSV), maxDepth);
  switch (result.outcome) {
    case SvpColumnResult::Outcome::Complete:
      SetMemoLines(mSVPColumn, result.column);
      bSaveClose->setEnabled(true);
      return;
    case SvpColumnResult::Outcome::BlankSurface:
      SetMemoLines(mSVPColumn, result.column);
      ShowMessage(Say("SV value at 0 depth cannot be blank. Consider manually adding a value for 0 depth.Example 0,1500.",
                      "Ses hızı profilinin başlangıcı olan 0 derinlik ve buna ait ses hızı boş olamaz. Bu değeri "
                      "kendiniz doldurup yeniden deneyiniz.\nÖrnek: 0,1500.00"));
      break;
    case SvpColumnResult::Outcome::OutOfRange:
      mSVPColumn->clear();
      ShowMessage(Say("SV value at %1 is out of range. Please check, correct retry.",
                      "Sıra %1 ses hızı değeri hatalı. Lütfen kontrol edin, düzeltin ve tekrar deneyin")
                      .arg(result.failedLine));
      break;
  }
  bSaveClose->setEnabled(false);
}

void TfSVP::cUseSVPClick() {
  if (cUseSVP->isChecked() && !ColumnHasValues(MemoLines(mSVPColumn))) {
    cUseSVP->setChecked(false);  // runs the "off" branch
    ShowMessage(Say("SVP Column is empty. Please load or create an SVP profile first.",
                    "SVP Sütunu boş. Lütfen önce bir SVP profili yükleyin veya oluşturun."));
    return;
  }
  if (!Offsets) return;
  const bool on = cUseSVP->isChecked();
  Offsets->SV->setEnabled(!on);
  Offsets->bSVP->setText(on ? Say("SVP Profile Used", "Ses Hızı Profili Devrede")
                            : Say("Single SV Used", "Tek Ses Hızı Değeri"));
}

std::string TfSVP::SaveDatedCopies(const std::string& date) {
  FinishListEdits();
  for (const char* name : kSvpMemoNames) {
    const std::string path = SvpDatedCopyPath(name, date);
    if (!SaveSvpMemoCopy(path, *ListLines(name))) return path;
  }
  return {};
}

void TfSVP::BitBtn2Click() {
  // Refused whole while a drawing import runs, as its layout save is.
  if (FNav && FNav->RefusedDuringImport()) return;
  if (FNav) FNav->Save1Click();
  std::string failed = SaveDatedCopies(TodayString());
  for (const char* name : kSvpMemoNames) {
    if (!failed.empty()) break;
    const std::string path = SvpProgramCopyPath(name);
    if (!SaveSvpMemoCopy(path, *ListLines(name))) failed = path;
  }
  if (!failed.empty()) {
    // Written through a temporary file: the previous copy is still whole.
    ShowMessage(Q("Cannot create file \"" + failed + "\"."));
    return;
  }
  close();
}

void TfSVP::bGraphClick() {
  if (stepRunning_) return;
  const std::vector<std::string> averaged = MemoLines(mSortedAveragedSV);
  if (averaged.empty()) {
    ShowMessage("No data to graph. Please process SVP data first.");
    return;
  }
  // The edited points go back one line per depth down to the maximum depth.
  int maxDepth = 0;
  if (!MaxDepthForStep(maxDepth, {})) return;
  TfSVPGraph* graph = fSVPGraph;
  if (!graph) {
    if (!ownGraph_) ownGraph_ = std::make_unique<TfSVPGraph>();
    graph = ownGraph_.get();
  }
  graph->LoadFromStrings(averaged);
  if (graph->exec() != QDialog::Accepted || !graph->Modified) return;
  int dropped = 0;
  std::vector<std::string> lines;
  graph->SaveToStrings(lines, maxDepth, dropped);
  SetMemoLines(mSortedAveragedSV, lines);
  mSVPColumn->clear();
  bSaveClose->setEnabled(false);
  if (dropped > 0)
    ShowMessage(Say("%1 points outside the depths 0 to %2 m were left out.",
                    "0 ile %2 m derinlikleri dışındaki %1 nokta çıkarıldı.")
                    .arg(dropped)
                    .arg(maxDepth));
  ShowMessage("Data updated. Please regenerate SVP Column.");
}

void TfSVP::Defaults1Click() {
  eSearchString->setText(kDefaultSvpTemplate);
  eMaxDepth->setText("200");
  rSVFirst->setChecked(true);
}

void TfSVP::AutoDedetct1Click() {
  FinishListEdits();
  const std::shared_ptr<const SvpLines> source = SourceLines->Lines();
  if (source->empty()) {
    ShowMessage("No data loaded. Please load a file first.");
    return;
  }
  const SvpTemplateDetection detection = DetectSvpTemplate(*source);
  if (!detection.found) {
    ShowMessage("Could not find header line with SV and Pressure/Depth columns.\nPlease set search string manually.");
    return;
  }
  eSearchString->setText(Q(Cp1254ToUtf8(detection.templ)));
  (detection.svFirst ? rSVFirst : rDFirst)->setChecked(true);
  ShowMessage(Q(DetectionSummary(detection, TOffsets::LanguageCode())));
}

void TfSVP::eSearchStringDblClick() { eSearchString->setText(kDefaultSvpTemplate); }
