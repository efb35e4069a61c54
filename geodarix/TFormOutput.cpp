#include "geodarix/TFormOutput.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "geodarix/Globals.h"
#include "geodarix/RichText.h"
#include "geodarix/TGeoForm.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TabStops.h"
#include "platform/widgets/WindowShowing.h"

namespace {
constexpr const char* kFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";
}

TFormOutput::TFormOutput(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("FormOutput");
  setWindowTitle("Geodarix Calculation Details");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu("&File");
  New1 = file->addAction("New");
  FileOpen = file->addAction("&Open...");
  FileSaveAs = file->addAction("Save &As...");
  file->addSeparator();
  FileExit = file->addAction("E&xit");
  QMenu* edit = MainMenu->addMenu("&Edit");
  EditCut = edit->addAction("Cu&t");
  EditCopy = edit->addAction("&Copy");
  EditPaste = edit->addAction("&Paste");
  layout->setMenuBar(MainMenu);

  SpeedBar = new QToolBar(this);
  SpeedBar->setObjectName("SpeedBar");
  OpenButton = SpeedBar->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), "Open");
  SaveButton = SpeedBar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save");
  CutButton = SpeedBar->addAction("Cut");
  CopyButton = SpeedBar->addAction("Copy");
  PasteButton = SpeedBar->addAction("Paste");
  layout->addWidget(SpeedBar);

  HelmertMemo = new QTextEdit(this);
  HelmertMemo->setObjectName("HelmertMemo");
  HelmertMemo->setAcceptRichText(false);
  HelmertMemo->setLineWrapMode(QTextEdit::NoWrap);
  HelmertMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HelmertMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  HelmertMemo->setFont(mono);
  KeepTabStopsFitting(HelmertMemo);
  layout->addWidget(HelmertMemo, 1);
  StatusBar = new QStatusBar(this);
  layout->addWidget(StatusBar);
  resize(485, 236 + 80);

  const std::pair<QAction*, const char*> names[] = {
      {New1, "New1"},         {FileOpen, "FileOpen"},     {FileSaveAs, "FileSaveAs"},
      {FileExit, "FileExit"}, {EditCut, "EditCut"},       {EditCopy, "EditCopy"},
      {EditPaste, "EditPaste"}, {OpenButton, "OpenButton"}, {SaveButton, "SaveButton"},
      {CutButton, "CutButton"}, {CopyButton, "CopyButton"}, {PasteButton, "PasteButton"}};
  for (const auto& [action, name] : names) action->setObjectName(name);

  connect(New1, &QAction::triggered, this, &TFormOutput::New1Click);
  connect(FileOpen, &QAction::triggered, this, &TFormOutput::FileOpenClick);
  connect(OpenButton, &QAction::triggered, this, &TFormOutput::FileOpenClick);
  connect(FileSaveAs, &QAction::triggered, this, &TFormOutput::FileSaveAsClick);
  connect(SaveButton, &QAction::triggered, this, &TFormOutput::FileSaveAsClick);
  connect(FileExit, &QAction::triggered, this, &TFormOutput::FileExitClick);
  connect(EditCut, &QAction::triggered, this, &TFormOutput::EditCutClick);
  connect(CutButton, &QAction::triggered, this, &TFormOutput::EditCutClick);
  connect(EditCopy, &QAction::triggered, this, &TFormOutput::EditCopyClick);
  connect(CopyButton, &QAction::triggered, this, &TFormOutput::EditCopyClick);
  connect(EditPaste, &QAction::triggered, this, &TFormOutput::EditPasteClick);
  connect(PasteButton, &QAction::triggered, this, &TFormOutput::EditPasteClick);
}

void TFormOutput::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TFormOutput::FormShow() { HelmertMemo->document()->setModified(true); }

bool TFormOutput::RunSaveDialog() {
  const QString path = Dialogs().SaveFileName(this, "Save As", kFilter, QString(), "rtf", QString());
  if (path.isEmpty()) return false;
  return SaveReport(path);
}

bool TFormOutput::OfferToSave() {
  if (!HelmertMemo->document()->isModified()) return true;
  const int answer =
      MessageDlg("The data will be lost. Save it now?", TMsgDlgType::mtWarning, mbYesNoCancel);
  if (answer == mrYes) {
    RunSaveDialog();
    return true;
  }
  if (answer == mrNo) {
    HelmertMemo->clear();
    return true;
  }
  return false;
}

void TFormOutput::New1Click() { OfferToSave(); }

bool TFormOutput::FormCloseQuery() { return OfferToSave(); }

void TFormOutput::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  FormClose();
}

// QDialog's own reject hides the window without a close event: the report
// would go unasked and the report boxes would stay ticked and disabled.
void TFormOutput::reject() { close(); }

void TFormOutput::FileOpenClick() {
  if (!OfferToSave()) return;
  const QString path = Dialogs().OpenFileName(this, "Open", kFilter, QString(), "rtf");
  if (path.isEmpty()) return;
  if (LoadReport(path)) HelmertMemo->setFocus();
}

void TFormOutput::FileSaveAsClick() { RunSaveDialog(); }

void TFormOutput::FileExitClick() { close(); }
void TFormOutput::EditCutClick() { HelmertMemo->cut(); }
void TFormOutput::EditCopyClick() { HelmertMemo->copy(); }
void TFormOutput::EditPasteClick() { HelmertMemo->paste(); }

void TFormOutput::FormClose() {
  if (GeoForm == nullptr) return;
  for (QCheckBox* box : {GeoForm->ChkBoxSml, GeoForm->ChkBoxAfn, GeoForm->ChkBoxHlm}) {
    box->setChecked(false);
    box->setEnabled(true);
  }
}

bool TFormOutput::SaveReport(const QString& path) {
  if (!WriteFileAtomic(path.toStdString(), PlainTextToRtf(HelmertMemo->toPlainText()))) {
    ShowMessage("Cannot create file \"" + path + "\".");
    return false;
  }
  HelmertMemo->document()->setModified(false);
  return true;
}

bool TFormOutput::LoadReport(const QString& path) {
  std::string bytes;
  if (!ReadWholeFile(path.toStdString(), bytes)) {
    ShowMessage("Cannot open file \"" + path + "\".");
    return false;
  }
  const QString text = LooksLikeRtf(bytes) ? RtfToPlainText(bytes)
                                           : QString::fromStdString(Cp1254ToUtf8(bytes));
  HelmertMemo->setPlainText(QString(text).replace("\r\n", "\n"));
  HelmertMemo->document()->setModified(false);
  return true;
}
