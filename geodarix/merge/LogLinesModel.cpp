#include "geodarix/merge/LogLinesModel.h"

#include "platform/TextFiles.h"

LogLinesModel::LogLinesModel(QObject* parent)
    : QAbstractListModel(parent), lines_(std::make_shared<const LogText>()) {}

void LogLinesModel::SetLines(std::shared_ptr<const LogText> lines) {
  beginResetModel();
  lines_ = lines != nullptr ? std::move(lines) : std::make_shared<const LogText>();
  modified_ = false;
  FindLongestRow();
  endResetModel();
}

void LogLinesModel::ReplaceLines(int first, int count, const std::vector<std::string>& lines) {
  const auto replaced = static_cast<int>(lines.size());
  if (count == replaced) {
    if (count == 0) return;
    lines_ = std::make_shared<const LogText>(lines_->Replaced(first, count, lines));
    emit dataChanged(index(first), index(first + count - 1));
  } else {
    if (count > 0) {
      beginRemoveRows({}, first, first + count - 1);
      lines_ = std::make_shared<const LogText>(lines_->Replaced(first, count, {}));
      endRemoveRows();
    }
    if (replaced > 0) {
      beginInsertRows({}, first, first + replaced - 1);
      lines_ = std::make_shared<const LogText>(lines_->Replaced(first, 0, lines));
      endInsertRows();
    }
  }
  modified_ = true;
  FindLongestRow();
}

void LogLinesModel::FindLongestRow() {
  longestRow_ = -1;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < lines_->size(); ++i) {
    if (longestRow_ < 0 || (*lines_)[i].size() > longest) {
      longest = (*lines_)[i].size();
      longestRow_ = static_cast<int>(i);
    }
  }
}

int LogLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_->size());
}

QVariant LogLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
    return {};
  }
  return QString::fromStdString(Cp1254ToUtf8((*lines_)[static_cast<std::size_t>(index.row())]));
}

Qt::ItemFlags LogLinesModel::flags(const QModelIndex& index) const {
  return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool LogLinesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  std::string line = Utf8ToCp1254Line(value.toString().toStdString());
  // An editor closed without a change is no edit.
  if (line != (*lines_)[static_cast<std::size_t>(index.row())]) ReplaceLines(index.row(), 1, {std::move(line)});
  return true;
}
