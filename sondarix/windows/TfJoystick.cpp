#include "sondarix/windows/TfJoystick.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "sondarix/FormPosition.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/CaptionStrip.h"
#include "sondarix/windows/TFGPS.h"

TfJoystick* fJoystick = nullptr;

namespace {

QPushButton* PadButton(QWidget* pad, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, pad);
  button->setObjectName(name);
  return button;
}

}  // namespace

TfJoystick::TfJoystick(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint) {
  setObjectName("fJoystick");
  setWindowTitle("Battery");

  // Without a title hint the window manager draws no title bar, whose buttons
  // this window must not have; it draws its single border and caption itself.
  auto* border = new QFrame(this);
  border->setFrameStyle(QFrame::Box | QFrame::Plain);
  border->setLineWidth(1);
  auto* caption = new CaptionStrip(this);

  pBattery = new QLabel(this);
  pBattery->setObjectName("pBattery");
  pBattery->setAlignment(Qt::AlignCenter);
  pBattery->setFixedSize(131, 42);
  QFont font("Segoe UI");
  font.setPixelSize(13);
  font.setBold(true);
  pBattery->setFont(font);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  bUp = PadButton(Panel1, "bUp", "^");
  bLeft = PadButton(Panel1, "bLeft", "<");
  BitBtn5 = PadButton(Panel1, "BitBtn5", "o");
  bRight = PadButton(Panel1, "bRight", ">");
  bBottom = PadButton(Panel1, "bBottom", "v");
  BitBtn1 = PadButton(Panel1, "BitBtn1", "-");
  BitBtn2 = PadButton(Panel1, "BitBtn2", "+");
  auto* pad = new QGridLayout(Panel1);
  pad->addWidget(bUp, 0, 1);
  pad->addWidget(bLeft, 1, 0);
  pad->addWidget(BitBtn5, 1, 1);
  pad->addWidget(bRight, 1, 2);
  pad->addWidget(bBottom, 2, 1);
  pad->addWidget(BitBtn1, 2, 0);
  pad->addWidget(BitBtn2, 2, 2);
  Panel1->hide();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);
  // The window is as large as its panels, and not resizable.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* layout = new QVBoxLayout(border);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(caption);
  layout->addWidget(pBattery);
  layout->addWidget(Panel1);

  connect(bUp, &QPushButton::clicked, this, &TfJoystick::bUpClick);
  connect(bBottom, &QPushButton::clicked, this, &TfJoystick::bBottomClick);
  connect(bRight, &QPushButton::clicked, this, &TfJoystick::bRightClick);
  connect(bLeft, &QPushButton::clicked, this, &TfJoystick::bLeftClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TfJoystick::BitBtn1Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TfJoystick::BitBtn5Click);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfJoystick::Timer1Timer);
  Timer1->start();

  // Shown once the main window, placed, says where its bars are
  // (ShowInItsPlace).
}

void TfJoystick::ShowInItsPlace() {
  // Shown at once, before the main window is on the screen, the window would
  // go wherever the window manager finds room among the windows shown so
  // far, or to 0,0 without one: over the main window's tool bars, once the
  // other windows have been moved. A stored place over them (an earlier
  // version stored such places) counts as none.
  layout()->activate();  // the window's size, which its layout fixes
  RestoreFormPosition(this, 0);
  show();
}

void TfJoystick::Send(const std::string& text) {
  if (FNav && FNav->ZGPS1) FNav->ZGPS1->Send(text);
}

void TfJoystick::bUpClick() { Send(Counters.Up()); }
void TfJoystick::bBottomClick() { Send(Counters.Bottom()); }
void TfJoystick::bRightClick() { Send(Counters.Right()); }
void TfJoystick::bLeftClick() { Send(Counters.Left()); }
void TfJoystick::BitBtn1Click() { Send(Counters.Back()); }
void TfJoystick::BitBtn5Click() { Send(Counters.Centre()); }

void TfJoystick::Timer1Timer() {
  if (!FGPS || FGPS->cSBESMessage->currentText() != "Tavmor SMT") hide();
}
