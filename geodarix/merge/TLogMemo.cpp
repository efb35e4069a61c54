#include "geodarix/merge/TLogMemo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "platform/TextFiles.h"

namespace {

// Every row is as wide as the longest line, so the view scrolls sideways to
// the end of any line while measuring only one.
class LogRowDelegate : public QStyledItemDelegate {
 public:
  LogRowDelegate(const LogLinesModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int longest = model_->LongestRow();
    return QStyledItemDelegate::sizeHint(option, longest >= 0 ? model_->index(longest) : index);
  }

 private:
  const LogLinesModel* model_;
};

std::vector<std::string> TypedLines(const QString& text) {
  QString unified = text;
  unified.replace("\r\n", "\n").replace('\r', '\n');
  std::vector<std::string> lines;
  for (const QString& line : unified.split('\n')) lines.push_back(Utf8ToCp1254(line.toStdString()));
  if (unified.endsWith('\n') || unified.isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace

TLogMemo::TLogMemo(QWidget* parent) : QListView(parent), model_(new LogLinesModel(this)) {
  setModel(model_);
  setItemDelegate(new LogRowDelegate(model_, this));
  setUniformItemSizes(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::DoubleClicked);
  // Uniform rows are measured once per layout, and an edited line may be the
  // new longest one.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
  setContextMenuPolicy(Qt::ActionsContextMenu);
  struct Command {
    const char* caption;
    QKeySequence keys;
    void (TLogMemo::*run)();
  };
  for (const Command& command : {Command{"Copy", QKeySequence::Copy, &TLogMemo::CopyLines},
                                 Command{"Paste", QKeySequence::Paste, &TLogMemo::PasteLines},
                                 Command{"Delete", QKeySequence::Delete, &TLogMemo::DeleteLines},
                                 Command{"New Line", QKeySequence(Qt::Key_Return), &TLogMemo::NewLine}}) {
    auto* action = new QAction(command.caption, this);
    action->setShortcut(command.keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, command.run);
    addAction(action);
  }
}

void TLogMemo::SetLines(std::shared_ptr<const LogText> lines) { model_->SetLines(std::move(lines)); }

QString TLogMemo::toPlainText() const {
  QString text;
  const LogText& lines = *Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += QString::fromStdString(Cp1254ToUtf8(lines[i]));
    text += '\n';
  }
  return text;
}

void TLogMemo::setPlainText(const QString& text) {
  model_->ReplaceLines(0, model_->rowCount(), TypedLines(text));
}

void TLogMemo::CopyLines() {
  QModelIndexList rows = selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end());
  QString text;
  for (const QModelIndex& row : rows) text += row.data().toString() + "\r\n";
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TLogMemo::PasteLines() {
  const std::vector<std::string> lines = TypedLines(QApplication::clipboard()->text());
  if (lines.empty()) return;
  const int at = currentIndex().isValid() ? currentIndex().row() + 1 : model_->rowCount();
  model_->ReplaceLines(at, 0, lines);
  setCurrentIndex(model_->index(at + static_cast<int>(lines.size()) - 1));
}

void TLogMemo::DeleteLines() {
  QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  // From the bottom up, each run of neighbouring rows at once.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
  for (int i = 0; i < rows.size();) {
    int first = rows[i].row(), count = 1;
    while (i + count < rows.size() && rows[i + count].row() == first - 1) {
      first = rows[i + count].row();
      ++count;
    }
    model_->ReplaceLines(first, count, {});
    i += count;
  }
}

void TLogMemo::NewLine() {
  const int at = currentIndex().isValid() ? currentIndex().row() + 1 : model_->rowCount();
  model_->ReplaceLines(at, 0, {std::string()});
  setCurrentIndex(model_->index(at));
  edit(currentIndex());
}

void TLogMemo::keyPressEvent(QKeyEvent* event) {
  // Typing into an empty memo starts its first line.
  if (model_->rowCount() == 0 && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    model_->ReplaceLines(0, 0, {std::string()});
    setCurrentIndex(model_->index(0));
    edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event);
    return;
  }
  QListView::keyPressEvent(event);
}
