#include "sondarix/survey/SvpLinesModel.h"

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
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= lines_->size())
    return {};
  return QString::fromStdString(Cp1254ToUtf8((*lines_)[static_cast<size_t>(index.row())]));
}
