#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace pagora::info {

// The files attached to the contact form, in the order they were chosen.
class AttachmentModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EmailForm")

public:
    enum Role { PathRole = Qt::UserRole + 1 };

    explicit AttachmentModel(QObject *parent = nullptr);

    void append(const QString &path);
    // Removes the row; an index out of range changes nothing.
    void removeAt(int index);
    void clear();
    const QStringList &paths() const { return m_paths; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_paths;
};

} // namespace pagora::info
