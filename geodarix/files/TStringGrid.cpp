#include "geodarix/files/TStringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "platform/widgets/ReadableColors.h"

TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : QTableView(parent), model_(new StringGridModel(colCount, rowCount, this)) {
  setModel(model_);
  setWordWrap(false);
  setShowGrid(true);
  // Fixed-height rows keep very long grids fast to lay out and scroll.
  // No fixed column: rows are numbered by their data, not by the grid.
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(17);
  verticalHeader()->setMinimumSectionSize(12);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setMinimumSectionSize(8);
  SetEditable(true);
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TStringGrid::OnSectionMoved);
  SetDefaultColWidth(defaultColWidth_);
}

void TStringGrid::SetColCount(int cols) {
  model_->SetColCount(cols);
  SetDefaultColWidth(defaultColWidth_);
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  horizontalHeader()->setDefaultSectionSize(std::max(width, horizontalHeader()->minimumSectionSize()));
  for (int c = 0; c < model_->ColCount(); ++c) setColumnWidth(c, horizontalHeader()->defaultSectionSize());
}

void TStringGrid::SetColor(TColor color) {
  color_ = color;
  SetBoxColor(this, ToQColor(color));
}

void TStringGrid::SetEditable(bool editable) {
  // A double click belongs to the grid's owner (angle toggles), so editing
  // starts by typing, F2 or a click on the current cell.
  setEditTriggers(editable ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked)
                           : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  emit Resized();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit DblClick();
}

void TStringGrid::OnSectionMoved(int, int oldVisualIndex, int newVisualIndex) {
  if (restoringSections_) return;
  // Put the view's sections back in model order and move the data instead,
  // so that column index i of the grid is always what the user sees at i.
  restoringSections_ = true;
  horizontalHeader()->moveSection(newVisualIndex, oldVisualIndex);
  restoringSections_ = false;
  model_->MoveColumn(oldVisualIndex, newVisualIndex);
  emit ColumnMoved(oldVisualIndex, newVisualIndex);
}
