/*
 * Serves book tiles from a list that only grows: append is the one way to change it, and rows
 * already shown keep their place.
 */
#include "features/bookspage/BookTilesModel.h"

namespace pagora::bookspage {

BookTilesModel::BookTilesModel(QObject *parent) : QAbstractListModel(parent) {}

int BookTilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant BookTilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const records::SimilarBooksModelCache &tile = m_tiles.at(index.row());
    switch (role) {
    case TokenRole: return tile.token.value_or(QString());
    case CoverRole: return tile.frontCover ? tile.frontCover->medium.value_or(QString()) : QString();
    case TitleRole: return tile.title.value_or(QString());
    }
    return {};
}

QHash<int, QByteArray> BookTilesModel::roleNames() const
{
    return {{TokenRole, "token"}, {CoverRole, "cover"}, {TitleRole, "title"}};
}

void BookTilesModel::append(const QList<records::SimilarBooksModelCache> &tiles)
{
    if (tiles.isEmpty())
        return;
    // Both bounds are inclusive: 4 tiles plus 3 new ones announce rows 4 to 6. An empty list would
    // put the last row before the first, hence the early return above.
    beginInsertRows({}, int(m_tiles.size()), int(m_tiles.size() + tiles.size() - 1));
    m_tiles.append(tiles);
    endInsertRows();
    emit countChanged();
}

} // namespace pagora::bookspage
