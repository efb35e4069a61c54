#include "sondarix/windows/TfLatency.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ErrorBridge.h"

TfLatency* fLatency = nullptr;

namespace {

QLineEdit* LabelledEdit(QFormLayout* layout, QWidget* owner, const char* name, const char* label) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  layout->addRow(label, edit);
  return edit;
}

}  // namespace

TfLatency::TfLatency(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("fLatency");
  setWindowTitle("Latency");
  gLatency = new QGroupBox("Latency (milisecond)", this);
  gLatency->setObjectName("gLatency");
  gLatency->setAutoFillBackground(true);
  auto* form = new QFormLayout(gLatency);
  eCurrentLatency = LabelledEdit(form, gLatency, "eCurrentLatency", "Current");
  eLatencyAveraged = LabelledEdit(form, gLatency, "eLatencyAveraged", "Averaged");
  eLatencyTol = LabelledEdit(form, gLatency, "eLatencyTol", "Tolerence");
  eCurrentLatency->setEnabled(false);
  eLatencyAveraged->setEnabled(false);
  eLatencyTol->setText("500");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gLatency);
  connect(eLatencyTol, &QLineEdit::textChanged, this, &TfLatency::eLatencyTolChange);
  connect(eCurrentLatency, &QLineEdit::textChanged, this, &TfLatency::eCurrentLatencyChange);
  FormCreate();
  adjustSize();
}

void TfLatency::FormCreate() {
  const IniFile ini(Paths::IniPath());
  eLatencyTol->setText(QString::fromStdString(IntToStr(ini.ReadInteger("LATENCY", "eLatencyTol", 500))));
  // Setting the same text raises no change, but the tolerance is stored at
  // creation too. A settings file that cannot be written must not keep the
  // program from starting: the error is shown and start-up goes on.
  try {
    eLatencyTolChange();
  } catch (const IniFileError& error) {
    VxApplication::ShowException(error);
  }
}

void TfLatency::eLatencyTolChange() {
  IniFile ini(Paths::IniPath());
  ini.WriteString("LATENCY", "eLatencyTol", eLatencyTol->text().toStdString());
}

void TfLatency::eCurrentLatencyChange() {
  int current = 0, tolerance = 0;
  if (!TryStrToInt(eCurrentLatency->text().toStdString(), current) ||
      !TryStrToInt(eLatencyTol->text().toStdString(), tolerance))
    return;
  QPalette palette = gLatency->palette();
  palette.setColor(QPalette::Window, ToQColor(current < tolerance ? clLime : clRed));
  gLatency->setPalette(palette);
}
