/*
 * Serves a flat, read-only list of menu rows to QML, replaced as a whole by setEntries(). Titles
 * are kept as translation keys and looked up on each read.
 */
#include "features/profile/ProfileMenuModel.h"

#include "shell/Translate.h"

namespace pagora::profile {

ProfileMenuModel::ProfileMenuModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProfileMenuModel::setEntries(const QList<Entry> &entries)
{
    // The reset brackets the assignment so that attached views drop their old rows and read the
    // new ones.
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int ProfileMenuModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ProfileMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case IconRole: return entry.icon;
    case TitleRole: return shell::Translate::instance()->text(entry.titleKey);
    case FunctionRole: return entry.function;
    }
    return {};
}

QHash<int, QByteArray> ProfileMenuModel::roleNames() const
{
    return {{IconRole, "iconName"}, {TitleRole, "title"}, {FunctionRole, "menuFunction"}};
}

} // namespace pagora::profile
