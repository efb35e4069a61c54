#include "sondarix/survey/SvpLinesModel.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>

#include "platform/TextFiles.h"

SvpLinesModel::SvpLinesModel(QObject* parent)
    : QAbstractListModel(parent), lines_(std::make_shared<const SvpLines>()) {}

void SvpLinesModel::SetLines(std::shared_ptr<const SvpLines> lines) {
  beginResetModel();
  if (!lines || (lines->size() == 1 && (*lines)[0].empty())) lines = std::make_shared<const SvpLines>();
  lines_ = std::move(lines);
  endResetModel();
}

void SvpLinesModel::Clear() { SetLines(nullptr); }

int SvpLinesModel::rowCount(const QModelIndex& parent) const {
  // A view shows at most INT_MAX rows; the list itself holds every line.
  return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(lines_->size(), INT_MAX));
}

QVariant SvpLinesModel::data(const QModelIndex& index, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() ||
      static_cast<size_t>(index.row()) >= lines_->size())
    return {};
  return QString::fromStdString(Cp1254ToUtf8((*lines_)[static_cast<size_t>(index.row())]));
}

Qt::ItemFlags SvpLinesModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractListModel::flags(index);
  return editable_ && index.isValid() ? flags | Qt::ItemIsEditable : flags;
}

bool SvpLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  SvpLines lines;
  for (const QString& line : value.toString().split(lineEnd)) lines.push_back(Utf8ToCp1254(line.toStdString()));
  const int row = index.row(), added = static_cast<int>(lines.size()) - 1;
  if (added > 0) beginInsertRows({}, row + 1, row + added);
  lines_ = std::make_shared<const SvpLines>(lines_->Replaced(static_cast<size_t>(row), 1, lines));
  if (added > 0) endInsertRows();
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

bool SvpLinesModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (!editable_ || parent.isValid() || row < 0 || row > rowCount() || count <= 0) return false;
  SvpLines empty;
  for (int i = 0; i < count; ++i) empty.push_back({});
  beginInsertRows({}, row, row + count - 1);
  lines_ = std::make_shared<const SvpLines>(lines_->Replaced(static_cast<size_t>(row), 0, empty));
  endInsertRows();
  return true;
}

bool SvpLinesModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (!editable_ || parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  beginRemoveRows({}, row, row + count - 1);
  lines_ =
      std::make_shared<const SvpLines>(lines_->Replaced(static_cast<size_t>(row), static_cast<size_t>(count), {}));
  endRemoveRows();
  return true;
}
