#include "sondarix/windows/SvpLinesView.h"

#include <QKeyEvent>
#include <algorithm>
#include <vector>

SvpLinesView::SvpLinesView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setBatchSize(20000);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void SvpLinesView::FinishEditing() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void SvpLinesView::keyPressEvent(QKeyEvent* event) {
  if (state() != QAbstractItemView::EditingState && event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Delete) {
      RemoveSelectedLines();
      return;
    }
    if (event->key() == Qt::Key_Insert) {
      InsertLine();
      return;
    }
  }
  QListView::keyPressEvent(event);
}

void SvpLinesView::RemoveSelectedLines() {
  if (!model() || !selectionModel()) return;
  // Whole runs of lines, from the last up, so the rows of the others stay put:
  // all lines selected are one run, however many there are.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    ranges.emplace_back(range.top(), range.bottom());
  if (ranges.empty()) return;
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> runs;  // the ranges joined where they overlap or touch
  for (const auto& range : ranges) {
    if (!runs.empty() && range.first <= runs.back().second + 1)
      runs.back().second = std::max(runs.back().second, range.second);
    else
      runs.push_back(range);
  }
  const int first = runs.front().first;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    if (!model()->removeRows(run->first, run->second - run->first + 1)) return;
  // The line that moved up into the place of the first removed becomes
  // current, so Delete goes on down the list.
  const int row = std::min(first, model()->rowCount() - 1);
  if (row >= 0) setCurrentIndex(model()->index(row, 0));
}

void SvpLinesView::InsertLine() {
  if (!model()) return;
  const int row = currentIndex().isValid() ? currentIndex().row() : model()->rowCount();
  if (!model()->insertRows(row, 1)) return;
  const QModelIndex line = model()->index(row, 0);
  setCurrentIndex(line);
  edit(line);
}
