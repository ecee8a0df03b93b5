#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The people behind the store, for the about screen's grid: photo, name, role in Persian and in
// English, and a drawn portrait shown when the photo cannot be had.
class StaffModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AboutUsController")

public:
    struct Member
    {
        QString img;
        QString name;
        QString roll;
        QString enRoll;
        QString portrait;
    };
    enum Role { ImgRole = Qt::UserRole + 1, NameRole, RollRole, EnRollRole, PortraitRole };

    explicit StaffModel(QObject *parent = nullptr);

    // The ten members, photos under `photosBase` ("<base>/<n>.png").
    static QList<Member> members(const QString &photosBase);
    void setMembers(const QList<Member> &members);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Member> m_members;
};

} // namespace pagora::info
