#include "sondarix/windows/TfTranslationEditor.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/translation/CaptionTranslation.h"
#include "sondarix/translation/TTavmorTranslation.h"

TfTranslationEditor* fTranslationEditor = nullptr;

namespace {

// Grid and combo texts are UTF-16; the service's are Windows-1254.
std::string Ansi(const QString& text) { return Utf8ToCp1254(text.toStdString()); }
QString FromAnsi(const std::string& text) { return QString::fromStdString(Cp1254ToUtf8(text)); }

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// The class library's Trim: blanks and control characters at both ends.
QString TrimBlanksAndControls(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] <= QChar(' ')) ++first;
  while (last > first && text[last - 1] <= QChar(' ')) --last;
  return text.mid(first, last - first);
}

// Reports every change of a cell's text while it is typed, not only when
// the cell is left.
class CellEditDelegate : public QStyledItemDelegate {
 public:
  CellEditDelegate(QObject* parent, std::function<void(int column, int row)> edited)
      : QStyledItemDelegate(parent), edited_(std::move(edited)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      const int column = index.column(), row = index.row() + 1;
      connect(line, &QLineEdit::textEdited, line, [this, column, row] { edited_(column, row); });
    }
    return editor;
  }

 private:
  std::function<void(int, int)> edited_;
};

QPushButton* Button(QWidget* parent, QPushButton*& field, const char* name, const char* caption) {
  field = new QPushButton(caption, parent);
  field->setObjectName(name);
  return field;
}

}  // namespace

TfTranslationEditor::TfTranslationEditor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("fTranslationEditor");
  setWindowTitle("Translation Editor");
  setFont(QFont("Segoe UI", 9));

  PanelTop = new QWidget(this);
  PanelTop->setObjectName("PanelTop");
  PanelTop->setFixedHeight(41);
  LabelLanguage = new QLabel("Edit Language:", PanelTop);
  LabelLanguage->setObjectName("LabelLanguage");
  cbLanguage = new QComboBox(PanelTop);
  cbLanguage->setObjectName("cbLanguage");
  cbLanguage->setFixedWidth(80);
  auto* top = new QHBoxLayout(PanelTop);
  top->addWidget(LabelLanguage);
  top->addWidget(cbLanguage);
  top->addWidget(Button(PanelTop, btReload, "btReload", "Reload"));
  top->addWidget(Button(PanelTop, btSave, "btSave", "Save Changes"));
  top->addStretch(1);

  PanelGrid = new QWidget(this);
  PanelGrid->setObjectName("PanelGrid");
  sgTranslations = new QTableWidget(PanelGrid);
  sgTranslations->setObjectName("sgTranslations");
  sgTranslations->setColumnCount(3);
  sgTranslations->verticalHeader()->hide();
  sgTranslations->setEditTriggers(QAbstractItemView::AllEditTriggers);
  sgTranslations->setItemDelegate(new CellEditDelegate(
      sgTranslations, [this](int column, int row) { sgTranslationsSetEditText(column, row); }));
  auto* grid = new QVBoxLayout(PanelGrid);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(sgTranslations);

  PanelBottom = new QWidget(this);
  PanelBottom->setObjectName("PanelBottom");
  PanelBottom->setFixedHeight(41);
  edNewKey = new QLineEdit(PanelBottom);
  edNewKey->setObjectName("edNewKey");
  LabelStatus = new QLabel(PanelBottom);
  LabelStatus->setObjectName("LabelStatus");
  auto* bottom = new QHBoxLayout(PanelBottom);
  bottom->addWidget(edNewKey, 1);
  bottom->addWidget(Button(PanelBottom, btAddKey, "btAddKey", "Add Key"));
  bottom->addWidget(LabelStatus, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelTop);
  layout->addWidget(PanelGrid, 1);
  layout->addWidget(PanelBottom);

  connect(cbLanguage, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) cbLanguageChange();
  });
  connect(btReload, &QPushButton::clicked, this, &TfTranslationEditor::btReloadClick);
  connect(btSave, &QPushButton::clicked, this, &TfTranslationEditor::btSaveClick);
  connect(btAddKey, &QPushButton::clicked, this, &TfTranslationEditor::btAddKeyClick);
  connect(sgTranslations, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!filling_) sgTranslationsSetEditText(item->column(), item->row() + 1);
  });

  resize(750, 450);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfTranslationEditor::~TfTranslationEditor() {
  if (fTranslationEditor == this) fTranslationEditor = nullptr;
}

void TfTranslationEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TfTranslationEditor::SetStatus(const QString& text) { LabelStatus->setText(text); }

// Unsaved edits are dropped each time the window is shown.
void TfTranslationEditor::FormShow() {
  if (Translation) {
    setWindowTitle(TranslateCaption("Translation Editor"));
    LabelLanguage->setText(TranslateCaption("Edit Language:"));
    btReload->setText(TranslateCaption("Reload"));
    btSave->setText(TranslateCaption("Save Changes"));
    btAddKey->setText(TranslateCaption("Add Key"));
  }
  FillLanguageCombo();
  FillGrid();
  Modified = false;
  SetStatus("");
}

void TfTranslationEditor::FillLanguageCombo() {
  filling_ = true;
  cbLanguage->clear();
  if (Translation) {
    for (const std::string& code : Translation->Languages) cbLanguage->addItem(FromAnsi(code));
    const int current = cbLanguage->findText(FromAnsi(Translation->CurrentLanguage), Qt::MatchFixedString);
    cbLanguage->setCurrentIndex(current >= 0 ? current : 0);
  }
  filling_ = false;
}

void TfTranslationEditor::FillGrid() {
  if (!Translation) return;
  filling_ = true;
  const std::vector<std::string> keys = Translation->GetAllKeys();
  shownLanguage_ = Ansi(cbLanguage->currentText());
  sgTranslations->clearContents();
  sgTranslations->setRowCount(std::max<int>(static_cast<int>(keys.size()), 1));
  sgTranslations->setHorizontalHeaderLabels({"Key", "English", FromAnsi(shownLanguage_)});
  sgTranslations->setColumnWidth(0, 200);
  sgTranslations->setColumnWidth(1, 250);
  sgTranslations->setColumnWidth(2, 250);
  // English is built in: its texts are the keys, so nothing shown for it can be stored.
  const bool readOnly = shownLanguage_ == "en";
  for (int row = 0; row < sgTranslations->rowCount(); ++row) {
    const bool hasKey = row < static_cast<int>(keys.size());
    const std::string key = hasKey ? keys[static_cast<size_t>(row)] : std::string();
    const QString texts[3] = {FromAnsi(key), hasKey ? FromAnsi(Translation->GetText("en", key)) : QString(),
                              hasKey ? FromAnsi(Translation->GetText(shownLanguage_, key)) : QString()};
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      if (column == 0 || readOnly) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      sgTranslations->setItem(row, column, item);
    }
  }
  filling_ = false;
}

void TfTranslationEditor::cbLanguageChange() {
  if (Modified) {
    const int answer = Dialogs().MessageDlg("Do you want to save changes?", TMsgDlgType::mtConfirmation, mbYesNoCancel);
    if (answer == mrCancel) return;
    if (answer == mrYes) {
      btSaveClick();
      // A failed save keeps the edits on screen rather than dropping them.
      if (Modified) return;
    }
  }
  FillGrid();
  Modified = false;
  SetStatus("");
}

void TfTranslationEditor::btSaveClick() {
  if (!Translation) return;
  const std::string code = shownLanguage_;
  if (code == "en") {
    SetStatus("English is built in - nothing to save");
    return;
  }
  TranslationMap texts;
  for (int row = 0; row < sgTranslations->rowCount(); ++row) {
    const std::string key = Ansi(CellText(sgTranslations, row, 0));
    // The filler row of a grid without keys holds no key.
    if (key.empty()) continue;
    texts[key] = Ansi(CellText(sgTranslations, row, 2));
  }
  bool written = false;
  if (code == Translation->CurrentLanguage) {
    for (const auto& [key, text] : texts) Translation->SetText(code, key, text);
    written = Translation->SaveLanguage(code);
  } else {
    written = Translation->SaveLanguageTexts(code, texts);
  }
  if (!written) {
    SetStatus("Save failed: " + FromAnsi(Translation->LanguageFilePath(code)));
    return;
  }
  Modified = false;
  SetStatus("Saved!");
}

// Unsaved edits are dropped without a question.
void TfTranslationEditor::btReloadClick() {
  if (!Translation) return;
  Translation->Reload();
  FillLanguageCombo();
  FillGrid();
  Modified = false;
  SetStatus("Reloaded");
}

void TfTranslationEditor::btAddKeyClick() {
  const QString key = TrimBlanksAndControls(edNewKey->text());
  if (key.isEmpty()) return;
  for (int row = 0; row < sgTranslations->rowCount(); ++row) {
    if (CellText(sgTranslations, row, 0) == key) {
      SetStatus("Key already exists");
      return;
    }
  }
  filling_ = true;
  const int row = sgTranslations->rowCount();
  sgTranslations->insertRow(row);
  const QString texts[3] = {key, key, QString()};
  for (int column = 0; column < 3; ++column) {
    auto* item = new QTableWidgetItem(texts[column]);
    if (column == 0 || shownLanguage_ == "en") item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    sgTranslations->setItem(row, column, item);
  }
  filling_ = false;
  edNewKey->clear();
  Modified = true;
  SetStatus("Key added - don't forget to save");
}

void TfTranslationEditor::sgTranslationsSetEditText(int column, int row) {
  if (row <= 0 || (column != 1 && column != 2)) return;
  Modified = true;
  SetStatus("Modified");
}
