/*
 * Serves the library's books as list rows, joining two stores: the book list, replaced whole by
 * setBooks(), and a hash of storing states keyed by book token. data() reads a row's book and
 * looks up its state by token, falling back to zero or false when there is none. Code that changes
 * a state through download() has to call changed() afterwards, since the returned reference gives
 * the views no signal.
 */
#include "features/library/LibraryBookListModel.h"

#include "shell/Timers.h"

#include <cmath>

namespace pagora::library {

using records::LibraryBookModel;

LibraryBookListModel::LibraryBookListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_now([] { return shell::Timers::instance()->nowMs(); })
{
}

int LibraryBookListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_books.size());
}

QHash<int, QByteArray> LibraryBookListModel::roleNames() const
{
    return {
        {BookTokenRole, "bookToken"},
        {TitleRole, "title"},
        {AuthorsRole, "authors"},
        {CoverRole, "cover"},
        {HasExpireRole, "hasExpire"},
        {ExpireDaysRole, "expireDays"},
        {DownloadProgressRole, "downloadProgress"},
        {IsDownloadingRole, "isDownloading"},
        {ApiIsDownloadingRole, "apiIsDownloading"},
        {ApiDownloadProgressRole, "apiDownloadProgress"},
        {IsStoredRole, "isStored"},
        {RecordRole, "record"},
    };
}

int LibraryBookListModel::daysUntil(qint64 expireAtMs, qint64 nowMs)
{
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    // Integer division truncates towards zero, as the chip counts.
    return int((expireAtMs - nowMs) / kDayMs);
}

QString LibraryBookListModel::getAuthorsList(const QVariant &authors)
{
    QStringList names;
    for (const QVariant &author : authors.toList())
        names.append(author.toMap().value(QStringLiteral("title")).toString());
    return names.join(QStringLiteral(", "));
}

QVariant LibraryBookListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_books.size())
        return {};
    const LibraryBookModel &entry = m_books.at(index.row());
    // A missing record becomes an empty map, so the text roles below yield empty strings instead
    // of needing a check each.
    const QVariantMap book = entry.book().value_or(QVariantMap());
    const QString token = entry.bookToken();
    const DownloadModel *dl = findDownload(token);
    switch (role) {
    case BookTokenRole:
        return token;
    case TitleRole:
        return book.value(QStringLiteral("title")).toString();
    case AuthorsRole:
        return getAuthorsList(book.value(QStringLiteral("authors")));
    case CoverRole:
        return book.value(QStringLiteral("front_cover")).toMap().value(QStringLiteral("medium")).toString();
    case HasExpireRole:
        return entry.expire_at().has_value();
    case ExpireDaysRole:
        return entry.expire_at() ? daysUntil(*entry.expire_at(), m_now()) : 0;
    case DownloadProgressRole:
        return dl ? dl->downloadProgress : 0.0;
    case IsDownloadingRole:
        return dl && dl->isDownloading;
    case ApiIsDownloadingRole:
        return dl && dl->apiIsDownloading;
    case ApiDownloadProgressRole:
        return dl ? dl->apiDownloadProgress : 0.0;
    case IsStoredRole:
        // Progress alone is not enough: a book whose pages are all in but whose job is still open
        // is not shown as stored yet.
        return dl && dl->downloadProgress >= 1.0 && !dl->isDownloading;
    case RecordRole:
        return entry.toMap();
    default:
        return {};
    }
}

void LibraryBookListModel::setBooks(const QList<LibraryBookModel> &books)
{
    const bool countChanges = books.size() != m_books.size();
    beginResetModel();
    m_books = books;
    endResetModel();
    // Sent after the reset has ended, so a listener that reads count gets the new size. The
    // storing states are left as they are.
    if (countChanges)
        emit countChanged();
}

const LibraryBookModel *LibraryBookListModel::bookAt(int row) const
{
    if (row < 0 || row >= m_books.size())
        return nullptr;
    // Points into the list itself, so it holds only until the next setBooks(); copy the book to
    // keep it longer.
    return &m_books.at(row);
}

int LibraryBookListModel::rowOf(const QString &bookToken) const
{
    for (int i = 0; i < m_books.size(); ++i) {
        if (m_books.at(i).bookToken() == bookToken)
            return i;
    }
    return -1;
}

void LibraryBookListModel::initLibrary()
{
    for (const LibraryBookModel &book : std::as_const(m_books)) {
        const QString token = book.bookToken();
        // Only missing states are added; replacing one would lose the progress of a book being
        // stored.
        if (!m_downloads.contains(token))
            m_downloads.insert(token, DownloadModel::fresh(token, int(book.bookPagesCount())));
    }
}

DownloadModel &LibraryBookListModel::download(const QString &bookToken)
{
    auto it = m_downloads.find(bookToken);
    if (it == m_downloads.end()) {
        const int row = rowOf(bookToken);
        // A token that is not listed gets a page count of 0. The reference returned below can be
        // invalidated by a later insert into the hash, so don't keep it across calls.
        const int pages = row >= 0 ? int(m_books.at(row).bookPagesCount()) : 0;
        it = m_downloads.insert(bookToken, DownloadModel::fresh(bookToken, pages));
    }
    return *it;
}

const DownloadModel *LibraryBookListModel::findDownload(const QString &bookToken) const
{
    auto it = m_downloads.constFind(bookToken);
    return it == m_downloads.constEnd() ? nullptr : &*it;
}

void LibraryBookListModel::changed(const QString &bookToken)
{
    const QList<int> roles{DownloadProgressRole, IsDownloadingRole, ApiIsDownloadingRole, ApiDownloadProgressRole,
                           IsStoredRole};
    // Goes through all rows rather than stopping at rowOf()'s first match, so a token listed twice
    // refreshes both rows.
    for (int i = 0; i < m_books.size(); ++i) {
        if (m_books.at(i).bookToken() == bookToken)
            emit dataChanged(index(i), index(i), roles);
    }
}

} // namespace pagora::library
