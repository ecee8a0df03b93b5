#pragma once

#include "records/SimilarBooksModelCache.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace pagora::bookspage {

// A row of other books under a book page: the medium cover and the token that opens the book.
class BookTilesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TokenRole = Qt::UserRole + 1, CoverRole, TitleRole };

    explicit BookTilesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_tiles.size()); }
    void append(const QList<records::SimilarBooksModelCache> &tiles);
    const QList<records::SimilarBooksModelCache> &tiles() const { return m_tiles; }

signals:
    void countChanged();

private:
    QList<records::SimilarBooksModelCache> m_tiles;
};

} // namespace pagora::bookspage
