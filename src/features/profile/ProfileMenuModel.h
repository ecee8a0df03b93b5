#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::profile {

// One of the profile tab's menus: rows of {icon, title (translated), function (what a tap does,
// the role "menuFunction" in QML, where "function" is a keyword)}.
class ProfileMenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProfileTabController")

public:
    struct Entry
    {
        QString icon;
        QString titleKey;
        QString function;
    };
    enum Role { IconRole = Qt::UserRole + 1, TitleRole, FunctionRole };

    explicit ProfileMenuModel(QObject *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Entry> m_entries;
};

} // namespace pagora::profile
