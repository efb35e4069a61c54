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
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/FormPosition.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "sondarix/survey/OffsetsLog.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SoundVelocityProfile.h"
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

QPlainTextEdit* Memo(QWidget* owner, const char* name, const char* title, QGridLayout* grid, int column) {
  auto* group = new QGroupBox(title, owner);
  auto* memo = new QPlainTextEdit(group);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  (new QVBoxLayout(group))->addWidget(memo);
  grid->addWidget(group, 0, column);
  return memo;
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
  mRawSVData = Memo(this, "mRawSVData", "Source SVP Data", lists, 0);
  bRawToSVV = Arrow(this, "bRawToSVV", lists, 1);
  mRawSVExtracted = Memo(this, "mRawSVExtracted", "Raw SV values", lists, 2);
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
  buttons->addWidget(cUseSVP);
  buttons->addStretch(1);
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

void TfSVP::FormCreate() {
  const std::string date = TodayString();
  for (const char* name : kSvpMemoNames) {
    auto* memo = findChild<QPlainTextEdit*>(name);
    // Each list on its own: a copy that cannot be read leaves the others.
    try {
      std::vector<std::string> lines;
      if (LoadSvpMemoCopy(SvpProgramCopyPath(name), lines)) SetMemoLines(memo, lines);
      if (LoadSvpMemoCopy(SvpDatedCopyPath(name, date), lines)) SetMemoLines(memo, lines);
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
  FormShow();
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

void TfSVP::BitBtn1Click() {
  FileDialogOptions options;
  options.filter = "Sound Velocity File [*.*]|*.*";
  options.defaultExt = "*.*";
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, options);
  if (!chosen.Accepted()) return;
  std::vector<std::string> lines;
  if (!LoadStringList(chosen.fileName.toStdString(), lines)) {
    ShowMessage("Cannot open file \"" + chosen.fileName + "\".");
    return;
  }
  for (QPlainTextEdit* memo : {mRawSVExtracted, mSortedAveragedSV, mSVPColumn}) memo->clear();
  SetMemoLines(mRawSVData, lines);
}

void TfSVP::bRawToSVVClick() {
  for (QPlainTextEdit* memo : {mRawSVExtracted, mSortedAveragedSV, mSVPColumn}) memo->clear();
  const std::vector<std::string> extracted = ExtractSoundVelocities(
      MemoLines(mRawSVData), Utf8ToCp1254(eSearchString->text().toStdString()), rSVFirst->isChecked(),
      [](double sv, int line) {
        const QString value = Q(FloatToStr(sv)), number = QString::number(line);
        const QString text =
            Say("Value exceeds SV range! Please correct %1 value at line %2 in source file. This line will be skipped.",
                "Bu değer belkenen ses hızı aralığında değl! Ses hızı %1'nin bulunduğu satır %2 kullanılmayacaktır.")
                .arg(value, number);
        return MessageDlg(text, TMsgDlgType::mtWarning, mbOKCancel) == mrOk;
      });
  SetMemoLines(mRawSVExtracted, extracted);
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
  int maxDepth = 0;
  if (!MaxDepthForStep(maxDepth, {mSortedAveragedSV, mSVPColumn})) return;
  mSVPColumn->clear();
  SetMemoLines(mSortedAveragedSV, AverageSoundVelocities(MemoLines(mRawSVExtracted), maxDepth));
}

void TfSVP::bAveragedSVtoSVPClick() {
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
  for (const char* name : kSvpMemoNames) {
    const std::string path = SvpDatedCopyPath(name, date);
    if (!SaveStringList(path, MemoLines(findChild<QPlainTextEdit*>(name)))) return path;
  }
  return {};
}

void TfSVP::BitBtn2Click() {
  if (FNav) FNav->Save1Click();
  std::string failed = SaveDatedCopies(TodayString());
  for (const char* name : kSvpMemoNames) {
    if (!failed.empty()) break;
    const std::string path = SvpProgramCopyPath(name);
    if (!SaveStringList(path, MemoLines(findChild<QPlainTextEdit*>(name)))) failed = path;
  }
  if (!failed.empty()) {
    // Written through a temporary file: the previous copy is still whole.
    ShowMessage(Q("Cannot create file \"" + failed + "\"."));
    return;
  }
  close();
}

void TfSVP::bGraphClick() {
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
  const std::vector<std::string> source = MemoLines(mRawSVData);
  if (source.empty()) {
    ShowMessage("No data loaded. Please load a file first.");
    return;
  }
  const SvpTemplateDetection detection = DetectSvpTemplate(source);
  if (!detection.found) {
    ShowMessage("Could not find header line with SV and Pressure/Depth columns.\nPlease set search string manually.");
    return;
  }
  eSearchString->setText(Q(Cp1254ToUtf8(detection.templ)));
  (detection.svFirst ? rSVFirst : rDFirst)->setChecked(true);
  ShowMessage(Q(DetectionSummary(detection, TOffsets::LanguageCode())));
}

void TfSVP::eSearchStringDblClick() { eSearchString->setText(kDefaultSvpTemplate); }
