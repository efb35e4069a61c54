#include "sondarix/windows/TOffsets.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/survey/OffsetsLog.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/translation/TTavmorTranslation.h"
#include "sondarix/windows/TfSVP.h"

TOffsets* Offsets = nullptr;

namespace {

const char* const kSection = "ECHOSOUNDER_OFFSETS";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// The sketch of the offsets: transducer A below the water line, antenna C
// above it, B between transducer and antenna.
class OffsetsSketch : public QWidget {
 public:
  explicit OffsetsSketch(QWidget* parent) : QWidget(parent) { setFixedSize(120, 170); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int water = 95, mast = 40, antenna = 20, transducer = 140;
    p.fillRect(0, water, width(), height() - water, QColor(200, 225, 255));
    p.setPen(QPen(Qt::blue, 2));
    p.drawLine(0, water, width(), water);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(mast, antenna, mast, transducer);
    p.drawEllipse(QPoint(mast, antenna), 5, 5);
    p.fillRect(mast - 6, transducer - 4, 12, 8, Qt::darkGray);
    p.setPen(Qt::darkRed);
    p.drawLine(75, water, 75, transducer);
    p.drawText(80, (water + transducer) / 2 + 4, "A");
    p.drawLine(100, antenna, 100, transducer);
    p.drawText(105, (antenna + transducer) / 2 + 4, "B");
    p.drawLine(60, antenna, 60, water);
    p.drawText(64, (antenna + water) / 2 + 4, "C");
  }
};

}  // namespace

TOffsets::TOffsets(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("Offsets");
  setWindowTitle("Offsets Essential for Post Processing / Recovery");
  auto* grid = new QGridLayout(this);
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  OffsetA = edit("OffsetA");
  OffsetB = edit("OffsetB");
  OffsetC = edit("OffsetC");
  SV = edit("SV");
  TideHt = edit("TideHt");
  Location = edit("Location");
  SurveyBoat = edit("SurveyBoat");
  Surveyor = edit("Surveyor");
  time = new QLabel("Time", this);
  time->setObjectName("time");
  time->setMinimumWidth(160);
  const std::pair<const char*, QLineEdit*> numbers[] = {
      {"A", OffsetA}, {"B", OffsetB}, {"C", OffsetC}, {"SV", SV}, {"Tide Ht", TideHt}};
  int row = 0;
  for (const auto& [caption, field] : numbers) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1);
  }
  const std::pair<const char*, QLineEdit*> texts[] = {
      {"Location", Location}, {"Vessel", SurveyBoat}, {"Surveyor", Surveyor}};
  row = 0;
  for (const auto& [caption, field] : texts) {
    grid->addWidget(new QLabel(caption, this), row, 2);
    grid->addWidget(field, row++, 3);
  }
  grid->addWidget(new QLabel("Date and Time (UTC)", this), row, 2);
  grid->addWidget(time, row++, 3);
  pSketch = new OffsetsSketch(this);
  pSketch->setObjectName("pSketch");
  grid->addWidget(pSketch, 0, 4, 6, 1);
  BitBtn1 = new QPushButton("Realtime", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn3 = new QPushButton("Cancel", this);
  BitBtn3->setObjectName("BitBtn3");
  bSVP = new QPushButton("Sound Velocity Profile", this);
  bSVP->setObjectName("bSVP");
  grid->addWidget(bSVP, 5, 0, 1, 2);
  bNTRIPShow = new QPushButton("NTRIP Client", this);
  bNTRIPShow->setObjectName("bNTRIPShow");
  grid->addWidget(bNTRIPShow, 6, 0, 1, 2);
  grid->addWidget(BitBtn1, 5, 2);
  grid->addWidget(BitBtn3, 5, 3);

  connect(BitBtn1, &QPushButton::clicked, this, &TOffsets::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TOffsets::BitBtn3Click);
  connect(bSVP, &QPushButton::clicked, this, &TOffsets::bSVPClick);
  connect(bNTRIPShow, &QPushButton::clicked, this, &TOffsets::bNTRIPShowClick);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &TOffsets::BitBtn3Click);
  // A number edit is left when the focus goes to another control of this
  // window. Another window taking the focus (the joystick window that the
  // first start shows next, the keypad, another program) leaves nothing, nor
  // does the focus going back after a refused number.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (returningFocus_ || !now || now->window() != this) return;
    for (QLineEdit* field : {OffsetA, OffsetB, OffsetC, SV, TideHt})
      if (old == field) NumericEditExit(field);
  });

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TOffsets::Timer1Timer);
  Timer1->start();
}

std::string TOffsets::LanguageCode() {
  return Translation ? Translation->CurrentLanguage : "en";
}

void TOffsets::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TOffsets::ReadConfirmedValues() {
  try {
    const IniFile ini(Paths::IniPath());
    const std::pair<const char*, QLineEdit*> keys[] = {
        {"Offset A", OffsetA}, {"Offset B", OffsetB}, {"Offset C", OffsetC},
        {"Tide Height", TideHt}, {"SV", SV}, {"Surveyor", Surveyor},
        {"SurveyBoat", SurveyBoat}, {"SurveyLocation", Location}};
    for (const auto& [key, field] : keys) field->setText(Q(ini.ReadString(kSection, key, "")));
  } catch (const std::exception&) {
    // An unreadable settings file leaves the edits as they are.
  }
}

void TOffsets::FormShow() {
  ReadConfirmedValues();
  // Installing a filter twice keeps one: each click is seen once.
  for (QLineEdit* field : {OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor})
    field->installEventFilter(this);
  RestoreFormPosition(this, 0);
}

bool TOffsets::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Location || watched == SurveyBoat || watched == Surveyor)
      TextEditClick(watched);
    else if (watched == OffsetA || watched == OffsetB || watched == OffsetC || watched == SV || watched == TideHt)
      NumericEditClick(watched);
  }
  return QWidget::eventFilter(watched, event);
}

void TOffsets::NumericEditClick(QObject* sender) {
  if (auto* edit = qobject_cast<QWidget*>(sender); edit && FNav) FNav->ShowNumericKeypad(edit);
}

void TOffsets::TextEditClick(QObject* sender) {
  if (auto* edit = qobject_cast<QWidget*>(sender); edit && FNav) FNav->ShowSimpleKeyboard(edit);
}

void TOffsets::Timer1Timer() { time->setText(Q(DateTimeToStr(Now()))); }

void TOffsets::NumericEditExit(QLineEdit* edit) {
  try {
    StrToFloat(S(edit));
  } catch (const ConversionError& error) {
    ShowMessage(Q(error.what()));
    returningFocus_ = true;
    edit->setFocus();
    returningFocus_ = false;
  }
}

void TOffsets::BitBtn1Click() {
  // A running drawing import refuses the layout save this begins with, and
  // with it the whole confirmation: no offsets block, no acquisition.
  if (FNav && FNav->RefusedDuringImport()) return;
  if (FNav) FNav->Save1Click();
  const std::string language = LanguageCode();
  if (time->text().contains(':')) ShowMessage(Q(TimeFormatWarning(language)));
  CreateSessionFolders();

  OffsetsEntry entry;
  entry.time = time->text().toStdString();
  entry.location = S(Location);
  entry.surveyBoat = S(SurveyBoat);
  entry.surveyor = S(Surveyor);
  entry.offsetA = S(OffsetA);
  entry.offsetB = S(OffsetB);
  entry.offsetC = S(OffsetC);
  entry.soundVelocity = S(SV);
  entry.tideHeight = S(TideHt);
  const OffsetsCheck check = CheckOffsets(entry, language);
  if (check.field != OffsetsField::None) {
    ShowMessage(Q(check.message));
    QLineEdit* const focus[] = {nullptr, OffsetA, OffsetB, OffsetC, SV, TideHt, Location, SurveyBoat, Surveyor};
    focus[static_cast<int>(check.field)]->setFocus();
    return;
  }

  const bool profileUsed = ControlChecked(fSVP, "cUseSVP", false);
  const std::string logPath = Paths::Join({SessionLogDir, TodayString() + " Offsets.log"});
  if (!AppendOffsetsLog(logPath, OffsetsLogBlock(entry, profileUsed, language))) {
    // Without the block the confirmed values would exist nowhere for post-processing.
    ShowMessage(Q("The offsets could not be written to " + logPath +
                  ". Nothing was stored and acquisition was not started."));
    return;
  }
  IniFile ini(Paths::IniPath());
  const std::pair<const char*, std::string> keys[] = {
      {"Offset A     ", entry.offsetA},   {"Offset B     ", entry.offsetB},
      {"Offset C     ", entry.offsetC},   {"SV           ", entry.soundVelocity},
      {"Tide Height  ", entry.tideHeight}, {"Time         ", entry.time},
      {"Surveyor     ", entry.surveyor},  {"SurveyBoat   ", entry.surveyBoat},
      {"SurveyLocation", entry.location}};
  for (const auto& [key, value] : keys) ini.WriteString(kSection, key, value);

  if (FNav && !FNav->Realtime->isChecked()) FNav->Realtime->click();
  confirming_ = true;
  close();
  confirming_ = false;
}

void TOffsets::BitBtn3Click() { close(); }

void TOffsets::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  QWidget::closeEvent(event);
}

void TOffsets::FormCloseQuery() {
  SaveFormPosition(this);
  if (!confirming_) ReadConfirmedValues();
  if (FNav) FNav->HideOnScreenInputOf(this);
}

void TOffsets::mouseDoubleClickEvent(QMouseEvent*) { FormDblClick(); }

void TOffsets::FormDblClick() { resize(width(), 410); }

void TOffsets::bSVPClick() {
  if (fSVP) fSVP->show();
}

void TOffsets::bNTRIPShowClick() {
  if (frmNTRIPSettings) frmNTRIPSettings->exec();
}
