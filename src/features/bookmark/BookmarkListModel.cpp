/*
 * Holds the books as rows for a QML list and turns missing fields into empty strings. Changes go
 * through setBooks, takeAt and append, each of which wraps the edit in the model's begin and end
 * calls and then emits countChanged.
 */
#include "features/bookmark/BookmarkListModel.h"

#include "core/PersianDigits.h"

#include <QStringList>

namespace pagora::bookmark {

BookmarkListModel::BookmarkListModel(QObject *parent) : QAbstractListModel(parent) {}

int BookmarkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_books.size());
}

QString BookmarkListModel::getAuthorsList(const records::BooksPageModel &book)
{
    QStringList names;
    for (const records::BookAuthor &author : book.authors)
        names.append(author.title.value_or(QString()));
    return names.join(QStringLiteral(", "));
}

QVariant BookmarkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_books.size())
        return {};
    const records::BooksPageModel &book = m_books.at(index.row());
    switch (role) {
    case TokenRole: return book.token.value_or(QString());
    case CoverRole: return book.frontCover ? book.frontCover->medium.value_or(QString()) : QString();
    case TitleRole: return book.title.value_or(QString());
    case AuthorsRole: return getAuthorsList(book);
    // A missing price gives an empty string, while a price of 0 is still shown as a number.
    case PriceRole: return book.price ? core::replaceFarsiNumber(QString::number(*book.price)) : QString();
    }
    return {};
}

QHash<int, QByteArray> BookmarkListModel::roleNames() const
{
    return {{TokenRole, "token"}, {CoverRole, "cover"}, {TitleRole, "title"}, {AuthorsRole, "authors"}, {PriceRole, "price"}};
}

void BookmarkListModel::setBooks(const QList<records::BooksPageModel> &books)
{
    beginResetModel();
    m_books = books;
    endResetModel();
    emit countChanged();
}

std::optional<records::BooksPageModel> BookmarkListModel::takeAt(int row)
{
    if (row < 0 || row >= m_books.size())
        return std::nullopt;
    // The row has to leave the list between the begin and end calls, or attached views would keep
    // a stale row.
    beginRemoveRows({}, row, row);
    records::BooksPageModel book = m_books.takeAt(row);
    endRemoveRows();
    emit countChanged();
    return book;
}

void BookmarkListModel::append(const records::BooksPageModel &book)
{
    // The new row's index is the size before the append: with 3 books it is 3, for first and last
    // alike.
    beginInsertRows({}, int(m_books.size()), int(m_books.size()));
    m_books.append(book);
    endInsertRows();
    emit countChanged();
}

// Searches from the top and returns the first match; a book without a token compares as an empty
// string. The -1 for no match can go straight into takeAt.
int BookmarkListModel::indexOf(const QString &token) const
{
    for (int i = 0; i < m_books.size(); ++i) {
        if (m_books.at(i).token.value_or(QString()) == token)
            return i;
    }
    return -1;
}

} // namespace pagora::bookmark
