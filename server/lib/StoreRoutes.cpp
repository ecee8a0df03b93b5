/*
 * Registers the HTTP handlers for a single book, two showcase lists, the paged book search and a
 * user's bookmarks. Where a request names a book, the handler resolves its token with
 * BookJson::bookByToken and ends with an error if the row is empty. Search instead reads the whole
 * books table and matches in memory against the text that haystack builds. Both bookmark changes
 * answer with the resulting list, so a client needs no second request. The handlers share the one
 * StoreContext given to install.
 */
#include "lib/StoreRoutes.h"

#include "lib/BookJson.h"
#include "lib/BookSearchIndex.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"
#include "lib/TimeText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace pagora::store {

namespace {

// The parentheses make the token the first capture, which handlers read with ex.capture(0). A
// slash is not in the set, so a token cannot reach into a further path segment.
const QString tokenPattern = QStringLiteral("([A-Za-z0-9_-]{1,64})");

// Newest mark first, with book id settling equal times. The join leaves out a mark whose book has
// no row in books.
QJsonArray bookmarkList(StoreContext &ctx, qint64 userId)
{
    QJsonArray out;
    for (const Row &r : ctx.db.query(QStringLiteral("SELECT b.* FROM bookmarks m JOIN books b ON b.id = m.book_id "
                                                    "WHERE m.user_id = ? ORDER BY m.created_at DESC, b.id"),
                                     {userId}))
        out.append(BookJson::full(ctx.db, r, userId));
    return out;
}

// Accepts book_id as a JSON number or string: 12 and "12" both give "12". A missing field gives an
// empty string, and a number with a fraction gives "0", as toInteger falls back to its default.
QString bookmarkToken(const QJsonObject &body)
{
    const QJsonValue v = body.value(QLatin1String("book_id"));
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

// Joins title, subtitle, ISBN, subject, authors and publisher into one searchable text. It must go
// through the same fold as the query, or equal words could fail to match. Each call runs two
// further queries, one for the authors and one for the publisher.
QString haystack(Database &db, const Row &book)
{
    QStringList parts{book.value(QStringLiteral("title")).toString(), book.value(QStringLiteral("subtitle")).toString(),
                      book.value(QStringLiteral("isbn")).toString(), book.value(QStringLiteral("subject")).toString()};
    for (const Row &a : db.query(QStringLiteral("SELECT a.title FROM book_authors ba JOIN authors a ON a.id = ba.author_id "
                                                "WHERE ba.book_id = ?"),
                                 {book.value(QStringLiteral("id"))}))
        parts << a.value(QStringLiteral("title")).toString();
    parts << db.scalar(QStringLiteral("SELECT title FROM publishers WHERE id = ?"), {book.value(QStringLiteral("publisher_id"))})
                 .toString();
    return BookSearchIndex::fold(parts.join(u' '));
}

} // namespace

// The handlers keep a reference to ctx, so it must outlive every request the router serves.
void StoreRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;

    router.add(QStringLiteral("GET"), QStringLiteral("/api/books/") + tokenPattern, A::OptionalUser, [&ctx](Exchange &ex) {
        const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
        if (book.isEmpty())
            return HttpReply::notFound(ex.res);
        HttpReply::json(ex.res, BookJson::full(ctx.db, book, ex.userId));
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/fast-api/bookstore/vitrines/similar-books/") + tokenPattern,
               A::Public, [&ctx](Exchange &ex) {
                   const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
                   if (book.isEmpty())
                       return HttpReply::notFound(ex.res);
                   // The comparison yields 1 or 0, so descending order puts equal subjects first.
                   // With three such books, five others follow by id to fill the limit of eight.
                   QJsonArray out;
                   // Same subject first, then the rest, never the book itself; showcases offer books
                   // to read, so one sold only in print is not among them.
                   for (const Row &r : ctx.db.query(QStringLiteral("SELECT * FROM books WHERE id != ? AND pages > 0 "
                                                                   "ORDER BY (subject = ?) DESC, id LIMIT 8"),
                                                    {book.value(QStringLiteral("id")), book.value(QStringLiteral("subject"))}))
                       out.append(BookJson::similar(ctx.db, r));
                   HttpReply::json(ex.res, out);
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/fast-api/bookstore/vitrines/publisher-books/") + tokenPattern,
               A::Public, [&ctx](Exchange &ex) {
                   const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
                   if (book.isEmpty())
                       return HttpReply::notFound(ex.res);
                   QJsonArray out;
                   // Unlike the similar books, this list has no limit.
                   for (const Row &r : ctx.db.query(QStringLiteral("SELECT * FROM books WHERE publisher_id = ? AND id != ? "
                                                                   "AND pages > 0 ORDER BY id"),
                                                    {book.value(QStringLiteral("publisher_id")), book.value(QStringLiteral("id"))}))
                       out.append(BookJson::similar(ctx.db, r));
                   HttpReply::json(ex.res, out);
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/search/book/fast"), A::Public, [&ctx](Exchange &ex) {
        // The shortened text is what gets searched, echoed in the answer and put into the page
        // links, so the three agree.
        const QString query = ex.query("q").trimmed().left(200);
        bool ok = false;
        int perPage = ex.query("pagination").toInt(&ok);
        // A size out of range falls back to 12 rather than to the nearest bound: 500 gives 12, not
        // 100.
        if (!ok || perPage < 1 || perPage > 100)
            perPage = 12;
        int page = ex.query("page").toInt(&ok);
        // As in the in-book search: a page number past any real result list is the first page
        // (a huge one would overflow the offset).
        if (!ok || page < 1 || page > 100000)
            page = 1;
        static const QRegularExpression space(QStringLiteral("\\s+"));
        // An empty query leaves no terms, and all_of over nothing is true, so every book is then
        // listed.
        const QStringList terms = BookSearchIndex::fold(query).split(space, Qt::SkipEmptyParts);
        std::vector<Row> found;
        // The order by id is fixed, so successive pages neither repeat nor skip books while the
        // table is unchanged.
        for (const Row &b : ctx.db.query(QStringLiteral("SELECT * FROM books ORDER BY id"))) {
            const QString text = haystack(ctx.db, b);
            // Every term must occur, in any order and also inside a longer word; terms may come
            // from different fields, such as one from the title and one from an author.
            if (std::all_of(terms.begin(), terms.end(), [&text](const QString &t) { return text.contains(t); }))
                found.push_back(b);
        }
        const int total = int(found.size());
        // Rounds up: 25 books at 12 a page give 36 / 12 = 3 pages. No results still count as one
        // page.
        const int lastPage = qMax(1, (total + perPage - 1) / perPage);
        // Zero-based offset, at most 99,999 * 100 = 9,999,900, which fits an int. Page 3 of 25
        // books at 12 a page starts at 24 and holds one book. A page past the last leaves data
        // empty.
        const int from = (page - 1) * perPage;
        QJsonArray data;
        for (int i = from; i < qMin(total, from + perPage); ++i)
            data.append(QJsonObject{{QStringLiteral("preview"), found.at(size_t(i)).value(QStringLiteral("title")).toString()},
                                    {QStringLiteral("page_index"), 0},
                                    {QStringLiteral("data"), BookJson::basic(ctx.db, found.at(size_t(i)))}});
        const QString path = ex.base + QStringLiteral("/api/search/book/fast");
        auto pageUrl = [&](int p) {
            QUrlQuery q;
            // Encoded beforehand because QUrlQuery leaves a plus sign as it is, which is often
            // read as a space, and takes text like %41 as already encoded. Here a plus becomes
            // %2B.
            q.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(query)));
            q.addQueryItem(QStringLiteral("pagination"), QString::number(perPage));
            q.addQueryItem(QStringLiteral("page"), QString::number(p));
            return QJsonValue(path + u'?' + q.toString(QUrl::FullyEncoded));
        };
        // The from and to fields count from 1: page 2 of 25 books at 12 a page reports 13 to 24.
        // Both are 0 for an empty page, and a link with no page to lead to is null.
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("current_page"), page},
                                            {QStringLiteral("data"), data},
                                            {QStringLiteral("from"), data.isEmpty() ? 0 : from + 1},
                                            {QStringLiteral("last_page"), lastPage},
                                            {QStringLiteral("next_page_url"), page < lastPage ? pageUrl(page + 1) : QJsonValue()},
                                            {QStringLiteral("path"), path},
                                            {QStringLiteral("per_page"), perPage},
                                            {QStringLiteral("prev_page_url"), page > 1 ? pageUrl(page - 1) : QJsonValue()},
                                            {QStringLiteral("to"), data.isEmpty() ? 0 : from + int(data.size())},
                                            {QStringLiteral("total"), total},
                                            {QStringLiteral("query"), query},
                                            {QStringLiteral("type"), QStringLiteral("book")}});
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/bookmark/get"), A::User, [&ctx](Exchange &ex) {
        HttpReply::json(ex.res, bookmarkList(ctx, ex.userId));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/bookmark/create"), A::User, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const Row book = BookJson::bookByToken(ctx.db, bookmarkToken(body));
        if (book.isEmpty())
            return HttpReply::unprocessable(ex.res, QStringLiteral("کتاب پیدا نشد"));
        // Held until the answer is built, so a change made under the same mutex cannot fall
        // between the insert and the reading of the list.
        std::lock_guard lock(ctx.db.mutex());
        // Where the table's key already holds this pair, REPLACE puts in a row with the new time
        // instead of failing.
        ctx.db.exec(QStringLiteral("INSERT OR REPLACE INTO bookmarks(user_id, book_id, created_at) VALUES(?,?,?)"),
                    {ex.userId, book.value(QStringLiteral("id")), TimeText::nowMs()});
        // The marked book comes first.
        QJsonArray list{BookJson::full(ctx.db, book, ex.userId)};
        // Skips the book already placed at the front, which would otherwise appear twice. The
        // query order alone does not ensure first place, since marks with equal times are sorted
        // by id.
        for (const QJsonValue &v : bookmarkList(ctx, ex.userId)) {
            if (v.toObject().value(QLatin1String("token")).toString() != book.value(QStringLiteral("token")).toString())
                list.append(v);
        }
        HttpReply::json(ex.res, list);
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/api/bookmark/delete"), A::User, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const Row book = BookJson::bookByToken(ctx.db, bookmarkToken(body));
        if (book.isEmpty())
            return HttpReply::unprocessable(ex.res, QStringLiteral("کتاب پیدا نشد"));
        // Removing a mark that does not exist deletes no row and still answers with the current
        // list, so a repeated request does no harm.
        ctx.db.exec(QStringLiteral("DELETE FROM bookmarks WHERE user_id = ? AND book_id = ?"),
                    {ex.userId, book.value(QStringLiteral("id"))});
        HttpReply::json(ex.res, bookmarkList(ctx, ex.userId));
    });
}

} // namespace pagora::store
