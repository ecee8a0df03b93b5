/*
 * Holds the books found so far and serves them to a list view, formatting text on each read
 * instead of storing it. Changing the query therefore restyles existing rows through dataChanged,
 * while append and clear announce structural changes and the new count.
 */
#include "features/search/SearchResultsModel.h"

#include "core/PersianDigits.h"
#include "core/search/QueryHighlight.h"

#include <QStringList>

namespace pagora::search {

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractListModel(parent) {}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_books.size());
}

QString SearchResultsModel::authorsText(const records::SearchBookDataModel &entry)
{
    QStringList names;
    if (entry.data() && entry.data()->authors) {
        // An author without a title still takes a place in the list, so "A", none and "B" give "A,
        // , B".
        for (const records::AuthorModel &author : *entry.data()->authors)
            names.append(author.title.value_or(QString()));
    }
    return names.join(QStringLiteral(", "));
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // A missing book or field below yields empty text, so a valid row always answers its roles
    // with a string.
    if (!index.isValid() || index.row() >= m_books.size())
        return {};
    const records::SearchBookDataModel &entry = m_books.at(index.row());
    const std::optional<records::DataModel> &book = entry.data();
    const auto styled = [this](const QString &text) {
        return core::QueryHighlight::styledText(text, m_query, kHighlightColor);
    };
    switch (role) {
    case TokenRole: return book ? book->token.value_or(QString()) : QString();
    case CoverRole:
        return book && book->frontCover ? book->frontCover->medium.value_or(QString()) : QString();
    case TitleRole: return styled(book ? book->title.value_or(QString()) : QString());
    case AuthorsRole: return styled(authorsText(entry));
    case PublisherRole: return styled(book ? book->publisherTitle.value_or(QString()) : QString());
    case IsbnRole:
        return QStringLiteral("شابک: ") + core::replaceFarsiNumber(book ? book->isbn.value_or(QString()) : QString());
    }
    return {};
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{TokenRole, "token"},     {CoverRole, "cover"},         {TitleRole, "titleText"},
            {AuthorsRole, "authorsText"}, {PublisherRole, "publisherText"}, {IsbnRole, "isbnText"}};
}

void SearchResultsModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    // Only the three highlighted roles depend on the query. An empty model has no first or last
    // row to name, so it sends nothing.
    if (!m_books.isEmpty())
        emit dataChanged(index(0), index(int(m_books.size()) - 1), {TitleRole, AuthorsRole, PublisherRole});
}

void SearchResultsModel::append(const QList<records::SearchBookDataModel> &books)
{
    if (books.isEmpty())
        return;
    // The bounds are inclusive: 12 rows held and 12 added give 12 to 23. An empty list would put
    // the last row before the first, hence the return above.
    beginInsertRows({}, int(m_books.size()), int(m_books.size() + books.size() - 1));
    m_books.append(books);
    endInsertRows();
    emit countChanged();
}

void SearchResultsModel::clear()
{
    if (m_books.isEmpty())
        return;
    beginResetModel();
    m_books.clear();
    endResetModel();
    emit countChanged();
}

} // namespace pagora::search
