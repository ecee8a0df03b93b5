/*
 * Registers the handlers that serve a user's library, book documents, images, covers and the book
 * archive, and search inside a book. Content for owners goes through readableBook, which writes
 * the error answer itself and returns 0, so a handler must stop at once on 0; previews, images and
 * covers skip that step. File paths come from ctx.catalogue, and the JSON documents pass through a
 * shared DemoForms before they are sent. Handlers refer to ctx and index, which must outlive the
 * router.
 */
#include "lib/ReaderRoutes.h"

#include "lib/BookJson.h"
#include "lib/BookSearchIndex.h"
#include "lib/Catalogue.h"
#include "lib/Database.h"
#include "lib/DemoForms.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/StoreContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace pagora::store {

namespace {

// The parentheses make the token capture 0 in each route built from it, so the groups that follow
// count from 1. It admits no slash or dot, so a token is always one path segment.
const QString tokenPattern = QStringLiteral("([A-Za-z0-9_-]{1,64})");

// The book of a request that the user may read now; answers 404 or 403 itself otherwise.
qint64 readableBook(Exchange &ex, StoreContext &ctx, const QString &token)
{
    const Row book = BookJson::bookByToken(ctx.db, token);
    // The book must be both in the database and in the catalogue. The print-only book of the seed
    // has a row but does not come from the catalogue, so it gets 404 here and not 403.
    if (book.isEmpty() || !ctx.catalogue.book(token)) {
        HttpReply::notFound(ex.res);
        return 0;
    }
    const qint64 id = book.value(QStringLiteral("id")).toLongLong();
    if (!BookJson::ownsNow(ctx.db, ex.userId, id)) {
        HttpReply::message(ex.res, 403, QStringLiteral("این کتاب در کتابخانه شما نیست یا مدت آن به پایان رسیده است"));
        return 0;
    }
    return id;
}

// A JSON file of the catalogue for the book of the path (capture 0), as the service sends it.
void sendDocument(Exchange &ex, DemoForms &forms, DemoForms::Document kind, const QString &file)
{
    QByteArray bytes;
    if (!forms.answer(ex.capture(0), kind, file, &bytes))
        return HttpReply::notFound(ex.res);
    ex.res.status = 200;
    ex.res.set_content(bytes.constData(), size_t(bytes.size()), "application/json; charset=utf-8");
}

} // namespace

void ReaderRoutes::install(Router &router, StoreContext &ctx, BookSearchIndex &index)
{
    using A = Router::Access;
    // One DemoForms serves three routes; each handler holds a share of it, so it lives as long as
    // the routes do.
    auto forms = std::make_shared<DemoForms>(ctx.catalogue);

    router.add(QStringLiteral("GET"), QStringLiteral("/api/library"), A::User, [&ctx](Exchange &ex) {
        QJsonArray data;
        // Ended rentals are listed too, since the query does not test expire_at; a user with no
        // books gets an empty data array.
        for (const Row &entry : ctx.db.query(QStringLiteral("SELECT * FROM library WHERE user_id = ? ORDER BY id"),
                                             {ex.userId}))
            data.append(BookJson::libraryEntry(ctx.db, entry));
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("data"), data}});
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/zip/download"), A::User, [&ctx](Exchange &ex) {
        const QString token = ex.query("token");
        if (token.isEmpty())
            return HttpReply::unprocessable(ex.res, QStringLiteral("کتاب مشخص نشده است"));
        // The token comes from the query here and not through tokenPattern, so this check must
        // stay ahead of archiveFile, which is given the same text.
        if (!readableBook(ex, ctx, token))
            return;
        if (!HttpReply::file(ex.res, ctx.catalogue.archiveFile(token), "application/zip"))
            HttpReply::notFound(ex.res);
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/e-books/") + tokenPattern + QStringLiteral("/v2"), A::User,
               [&ctx, forms](Exchange &ex) {
                   if (!readableBook(ex, ctx, ex.capture(0)))
                       return;
                   sendDocument(ex, *forms, DemoForms::Document::Ebook, ctx.catalogue.ebookFile(ex.capture(0)));
               });

    router.add(QStringLiteral("GET"),
               QStringLiteral("/api/e-books/") + tokenPattern + QStringLiteral("/pages/v2/(\\d{1,6})"), A::User,
               [&ctx, forms](Exchange &ex) {
                   if (!readableBook(ex, ctx, ex.capture(0)))
                       return;
                   sendDocument(ex, *forms, DemoForms::Document::Page,
                                ctx.catalogue.pageFile(ex.capture(0), ex.capture(1).toInt()));
               });

    // Anyone may look at a preview; it holds only the first pages.
    router.add(QStringLiteral("GET"), QStringLiteral("/fast-api/e-books/") + tokenPattern + QStringLiteral("/preview"),
               A::Public, [&ctx, forms](Exchange &ex) {
                   sendDocument(ex, *forms, DemoForms::Document::Preview, ctx.catalogue.previewFile(ex.capture(0)));
               });

    // Page images are fetched without headers (plain GETs of the reader and the preview view).
    router.add(QStringLiteral("GET"),
               QStringLiteral("/books/") + tokenPattern + QStringLiteral("/(images|sec|images/sec)/(\\d{1,6})\\.(webp|jpg)"),
               A::Public, [&ctx](Exchange &ex) {
                   // Both sec and images/sec end in sec and lead to the same images:
                   // /books/abc/images/sec/12.webp asks for number 12 as WebpSec.
                   const bool sec = ex.capture(1).endsWith(QLatin1String("sec"));
                   const bool jpeg = ex.capture(3) == QLatin1String("jpg");
                   if (sec && jpeg)
                       return HttpReply::notFound(ex.res);
                   const auto kind = sec ? Catalogue::ImageKind::WebpSec
                                         : (jpeg ? Catalogue::ImageKind::Jpeg : Catalogue::ImageKind::Webp);
                   const QString file = ctx.catalogue.imageFile(ex.capture(0), ex.capture(2).toInt(), kind);
                   if (!HttpReply::file(ex.res, file, jpeg ? "image/jpeg" : "image/webp"))
                       HttpReply::notFound(ex.res);
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/covers/") + tokenPattern + QStringLiteral("\\.jpg"), A::Public,
               [&ctx](Exchange &ex) {
                   if (!HttpReply::file(ex.res, ctx.catalogue.coverFile(ex.capture(0)), "image/jpeg"))
                       HttpReply::notFound(ex.res);
               });

    router.add(QStringLiteral("GET"), QStringLiteral("/api/book/search/") + tokenPattern, A::User,
               [&ctx, &index](Exchange &ex) {
                   const QString token = ex.capture(0);
                   if (!readableBook(ex, ctx, token))
                       return;
                   const QString query = ex.query("q").trimmed().left(200);
                   bool ok = false;
                   int page = ex.query("page").toInt(&ok);
                   // A missing, unreadable or out-of-range page falls back to 1. The upper bound
                   // keeps the offset small: page 100000 gives 1,999,980, well inside an int.
                   if (!ok || page < 1 || page > 100000)
                       page = 1;
                   const int from = (page - 1) * searchPageSize;
                   // Stays 0 for a blank query, as the index is then not asked. Otherwise search
                   // reports the number of hits in the whole book through it, not just those of
                   // this page.
                   int total = 0;
                   const QList<BookSearchIndex::Hit> hits =
                       query.isEmpty() ? QList<BookSearchIndex::Hit>() : index.search(token, query, from, searchPageSize, &total);
                   // Rounds up, with a floor of 1 so that an empty result still has a page: 41
                   // hits give (41 + 19) / 20 = 3, and 0 hits give 1.
                   const int lastPage = qMax(1, (total + searchPageSize - 1) / searchPageSize);
                   QJsonArray data;
                   for (const BookSearchIndex::Hit &hit : hits)
                       data.append(QJsonObject{{QStringLiteral("preview"), hit.preview},
                                               {QStringLiteral("page_index"), hit.page},
                                               {QStringLiteral("word"), hit.word}});
                   const QString path = ex.base + QStringLiteral("/api/book/search/") + token;
                   auto pageUrl = [&](int p) {
                       QUrlQuery q;
                       // QUrlQuery reads a percent sequence in a value as already encoded, so the
                       // text is encoded first; otherwise a typed %41 would be read back as A, and
                       // a plus sign would stay bare.
                       q.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(query)));
                       q.addQueryItem(QStringLiteral("page"), QString::number(p));
                       return QJsonValue(path + u'?' + q.toString(QUrl::FullyEncoded));
                   };
                   // The offset is zero-based but the answer counts from 1: page 3 of 41 hits has
                   // offset 40 and one hit, so "from" and "to" are both 41. Past the last page
                   // both are 0 and next_page_url is null.
                   HttpReply::json(ex.res, QJsonObject{
                       {QStringLiteral("current_page"), page},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("from"), data.isEmpty() ? 0 : from + 1},
                       {QStringLiteral("last_page"), lastPage},
                       {QStringLiteral("next_page_url"), page < lastPage ? pageUrl(page + 1) : QJsonValue()},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("per_page"), searchPageSize},
                       {QStringLiteral("prev_page_url"), page > 1 ? pageUrl(page - 1) : QJsonValue()},
                       {QStringLiteral("to"), data.isEmpty() ? 0 : from + int(data.size())},
                       {QStringLiteral("total"), total},
                       {QStringLiteral("query"), query},
                       {QStringLiteral("type"), QStringLiteral("book")}});
               });
}

} // namespace pagora::store
