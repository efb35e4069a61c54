#include "geodarix/files/TfSV.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodarix/files/SvpTable.h"
#include "platform/TextFiles.h"
#include "platform/widgets/TabStops.h"

FileDialogOptions LogDialogOptions() {
  return DialogOptions("GPS LOG FILE",
                       "GPS Log File [*.log]|*.log|GPS Text File [*.txt]|*.txt|HydroBox CSV - ODC [*.csv]|*.csv|"
                       "GPS All Files [*.*]|*.*",
                       QString(), "log");
}

TfSV::TfSV(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("fSV");
  setWindowTitle("Sound Velocity Profile");
  resize(279, 538);
  dlg1 = LogDialogOptions();

  SpeedButton55 = new QToolButton(this);
  SpeedButton55->setObjectName("SpeedButton55");
  SpeedButton55->setText("Load D,SV");
  mSVP = new QPlainTextEdit(this);
  mSVP->setObjectName("mSVP");
  mSVP->setLineWrapMode(QPlainTextEdit::NoWrap);
  mSVP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mSVP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HelpMemo = new QPlainTextEdit(this);
  HelpMemo->setObjectName("HelpMemo");
  HelpMemo->setPlainText(
      "0\t1485.84\n1\t1485.68\n2\t1485.53\n3\t1485.37\n...\nn\t1430.55\n\n"
      "Note: Above format is the SV format shall be placed \nabove. The SV values are averaged SV from 0 to \n"
      "given depth. Consider using a single value for whole.");
  HelpMemo->setEnabled(false);
  for (QPlainTextEdit* memo : {mSVP, HelpMemo}) KeepTabStopsFitting(memo);
  Close = new QPushButton("Close", this);
  Close->setObjectName("Close");
  Button1 = new QPushButton("Check Data", this);
  Button1->setObjectName("Button1");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SpeedButton55);
  layout->addWidget(mSVP, 3);
  layout->addWidget(HelpMemo, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Close);
  buttons->addWidget(Button1);
  layout->addLayout(buttons);

  connect(SpeedButton55, &QToolButton::clicked, this, &TfSV::SpeedButton55Click);
  connect(Button1, &QPushButton::clicked, this, &TfSV::Button1Click);
  connect(Close, &QPushButton::clicked, this, &TfSV::CloseClick);
}

void TfSV::SpeedButton55Click() {
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, dlg1);
  if (!chosen.Accepted()) return;
  dlg1.fileName = chosen.fileName;
  std::string bytes;
  if (!ReadWholeFile(chosen.fileName.toStdString(), bytes)) return;
  QStringList lines;
  for (const std::string& line : SplitLines(DecodeTextBytes(bytes))) lines << QString::fromStdString(line);
  mSVP->setPlainText(lines.join('\n'));
}

void TfSV::Button1Click() {
  std::vector<std::string> lines;
  const QString text = mSVP->toPlainText();
  if (!text.isEmpty()) {
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  }
  const std::string message = CheckSvpTable(lines);
  QStringList kept;
  for (const std::string& line : lines) kept << QString::fromStdString(line);
  if (kept.join('\n') != text) mSVP->setPlainText(kept.join('\n'));
  ShowMessage(QString::fromStdString(message));
}

void TfSV::CloseClick() { hide(); }
