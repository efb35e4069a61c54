#include "sondarix/windows/TfRTCMParsing.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/TabStops.h"
#include "sondarix/survey/SessionPaths.h"

TfRTCMParsing* fRTCMParsing = nullptr;

TfRTCMParsing::TfRTCMParsing(QWidget* parent) : QDialog(parent) {
  setObjectName("fRTCMParsing");
  setWindowTitle("RTCM Message Parser");
  auto* layout = new QVBoxLayout(this);
  MemoRTCM = new QPlainTextEdit(this);
  MemoRTCM->setObjectName("MemoRTCM");
  MemoRTCM->setReadOnly(true);
  MemoRTCM->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoRTCM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoRTCM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("Consolas");
  font.setStyleHint(QFont::Monospace);
  if (!QFontDatabase::hasFamily("Consolas")) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  MemoRTCM->setFont(font);
  KeepTabStopsFitting(MemoRTCM);
  layout->addWidget(MemoRTCM, 1);
  auto* buttons = new QHBoxLayout;
  btnClear = new QPushButton("Clear", this);
  btnClear->setObjectName("btnClear");
  btnClose = new QPushButton("Save && Close", this);
  btnClose->setObjectName("btnClose");
  buttons->addWidget(btnClear);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  resize(624, 441);
  connect(btnClear, &QPushButton::clicked, this, &TfRTCMParsing::btnClearClick);
  connect(btnClose, &QPushButton::clicked, this, &TfRTCMParsing::btnCloseClick);
}

void TfRTCMParsing::AddLine(const std::string& text) {
  MemoRTCM->appendPlainText(QString::fromStdString(Cp1254ToUtf8(text)));
}

void TfRTCMParsing::ClearLines() { MemoRTCM->clear(); }

void TfRTCMParsing::btnClearClick() { ClearLines(); }

void TfRTCMParsing::btnCloseClick() {
  if (!MemoRTCM->document()->isEmpty()) {
    const std::string date = TodayString();
    const std::string folder = Paths::Join({Paths::SessionRoot(), date, "LOG"});
    Paths::ForceDirectories(folder);
    const std::string path = Paths::Join({folder, date + " Tavmor RTCM Parsing.log"});
    std::vector<std::string> lines;
    for (const QString& line : MemoRTCM->toPlainText().split('\n')) lines.push_back(Utf8ToCp1254(line.toStdString()));
    if (!SaveStringList(path, lines)) throw std::runtime_error("Cannot create file \"" + path + "\"");
  }
  hide();
}
