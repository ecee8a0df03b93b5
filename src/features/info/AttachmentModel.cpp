/*
 * A flat list model over file paths that wraps each change in the matching begin and end calls, so
 * attached views stay in step. Duplicate paths are kept as separate rows.
 */
#include "features/info/AttachmentModel.h"

namespace pagora::info {

AttachmentModel::AttachmentModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void AttachmentModel::append(const QString &path)
{
    const int row = int(m_paths.size());
    // First and last row are equal because one row is added, at the old size.
    beginInsertRows({}, row, row);
    m_paths.append(path);
    endInsertRows();
}

void AttachmentModel::removeAt(int index)
{
    if (index < 0 || index >= m_paths.size())
        return;
    beginRemoveRows({}, index, index);
    m_paths.removeAt(index);
    endRemoveRows();
}

void AttachmentModel::clear()
{
    beginResetModel();
    m_paths.clear();
    endResetModel();
}

int AttachmentModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant AttachmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size() || role != PathRole)
        return {};
    return m_paths.at(index.row());
}

QHash<int, QByteArray> AttachmentModel::roleNames() const
{
    return {{PathRole, "path"}};
}

} // namespace pagora::info
