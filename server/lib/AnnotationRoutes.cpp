/*
 * Serves a user's notes on book pages: listing them for a book, creating one on a page, and
 * changing or deleting one by its token. Requests that write fields pass through validFields()
 * before the database is touched, and notes are looked up through ownAnnotation(), which ties the
 * token to the signed-in user. Creating and changing share update(), which merges the request into
 * the stored row. Handlers that write hold the database mutex from lookup to reply, so the row
 * they merge from cannot change in between.
 */
#include "lib/AnnotationRoutes.h"

#include "lib/BookJson.h"
#include "lib/Catalogue.h"
#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/Secrets.h"
#include "lib/StoreContext.h"
#include "lib/TimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace pagora::store {

namespace {

// The parentheses make the token a capture, so it is capture(0) in each route and the page number
// of the create route is capture(1). Tokens made here, "ann-" plus hex digits, fit this character
// set.
const QString tokenPattern = QStringLiteral("([A-Za-z0-9_-]{1,64})");

// Builds the reply from a full annotations row. An empty text is left out altogether, so a client
// tests for the key. The internal id, user and book ids are not sent.
QJsonObject annotationJson(const Row &r)
{
    QJsonObject o{{QStringLiteral("token"), r.value(QStringLiteral("token")).toString()},
                  {QStringLiteral("type"), r.value(QStringLiteral("type")).toString()},
                  {QStringLiteral("color"), r.value(QStringLiteral("color")).toString()},
                  {QStringLiteral("created_at"), r.value(QStringLiteral("created_at")).toString()},
                  {QStringLiteral("updated_at"), r.value(QStringLiteral("updated_at")).toString()},
                  {QStringLiteral("page_index"), r.value(QStringLiteral("page_index")).toLongLong()}};
    const QVariant text = r.value(QStringLiteral("text"));
    if (!text.isNull() && !text.toString().isEmpty())
        o.insert(QStringLiteral("text"), text.toString());
    // The column holds JSON as text; anything that does not parse to an object is left out of the
    // reply.
    const QJsonDocument props = QJsonDocument::fromJson(r.value(QStringLiteral("properties")).toString().toUtf8());
    if (props.isObject())
        o.insert(QStringLiteral("properties"), props.object());
    return o;
}

// Checks the fields a request may change. Fills the error text for a 422 answer.
bool validFields(const QJsonObject &body, QString *error)
{
    // A missing type passes here, since a change may leave it out; the create route asks for it
    // separately. A null type is present but reads as an empty string, so it is refused.
    static const QStringList types = {QStringLiteral("highlight"), QStringLiteral("underline"),
                                      QStringLiteral("shape"), QStringLiteral("bookmark")};
    static const QRegularExpression colour(QStringLiteral("^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$"));
    if (body.contains(QLatin1String("type")) && !types.contains(body.value(QLatin1String("type")).toString())) {
        *error = QStringLiteral("نوع یادداشت معتبر نیست");
        return false;
    }
    // Six hex digits, or eight, after the #. Null is let through and treated as not given: a
    // change keeps the stored colour, a new note gets the default.
    if (body.contains(QLatin1String("color")) && !body.value(QLatin1String("color")).isNull()
        && !colour.match(body.value(QLatin1String("color")).toString()).hasMatch()) {
        *error = QStringLiteral("رنگ معتبر نیست");
        return false;
    }
    const QJsonValue props = body.value(QLatin1String("properties"));
    if (!props.isUndefined() && !props.isNull() && !props.isObject()) {
        *error = QStringLiteral("محل یادداشت معتبر نیست");
        return false;
    }
    // Measured in bytes of the compact form, which is also the form that is stored, so spacing in
    // the request does not count.
    if (props.isObject() && QJsonDocument(props.toObject()).toJson(QJsonDocument::Compact).size() > 16384) {
        *error = QStringLiteral("محل یادداشت معتبر نیست");
        return false;
    }
    // Counts UTF-16 units, not bytes. A value that is not a string reads as empty and passes.
    if (body.value(QLatin1String("text")).toString().size() > 5000) {
        *error = QStringLiteral("متن یادداشت بیش از حد طولانی است");
        return false;
    }
    return true;
}

// Gives an empty row both for an unknown token and for another user's note, so callers answer 404
// in either case.
Row ownAnnotation(StoreContext &ctx, qint64 userId, const QString &token)
{
    return ctx.db.one(QStringLiteral("SELECT * FROM annotations WHERE token = ? AND user_id = ?"), {token, userId});
}

// Applies the given keys to an annotation of the user. textFromForm: a missing "text" clears it.
void update(StoreContext &ctx, const Row &row, const QJsonObject &body, bool textFromForm)
{
    // The row must come from ownAnnotation(), because the UPDATE below selects by token alone. The
    // caller holds the database mutex, so the old values merged in here are current. Book and page
    // are not changed.
    const QString token = row.value(QStringLiteral("token")).toString();
    QVariant text = row.value(QStringLiteral("text"));
    if (body.contains(QLatin1String("text")) || textFromForm) {
        const QString t = body.value(QLatin1String("text")).toString();
        // Empty text is stored as NULL. With textFromForm false, leaving out "text" keeps the
        // note, while sending it as "" or null clears it.
        text = t.isEmpty() ? QVariant() : QVariant(t);
    }
    QString properties = row.value(QStringLiteral("properties")).toString();
    // Properties are replaced as a whole, not merged key by key; a missing or null value keeps the
    // stored ones.
    if (body.value(QLatin1String("properties")).isObject())
        properties = QString::fromUtf8(
            QJsonDocument(body.value(QLatin1String("properties")).toObject()).toJson(QJsonDocument::Compact));
    // toString() with an argument falls back to the stored value when the key is missing or not a
    // string.
    ctx.db.exec(QStringLiteral("UPDATE annotations SET type = ?, color = ?, text = ?, properties = ?, updated_at = ? "
                               "WHERE token = ?"),
                {body.value(QLatin1String("type")).toString(row.value(QStringLiteral("type")).toString()),
                 body.value(QLatin1String("color")).toString(row.value(QStringLiteral("color")).toString()), text,
                 properties, TimeText::nowIso(), token});
}

} // namespace

// The handlers keep a reference to ctx, so it has to outlive the router.
void AnnotationRoutes::install(Router &router, StoreContext &ctx)
{
    using A = Router::Access;

    // Listing asks only that the book exists; ownership is checked on creation. Notes therefore
    // stay readable to their user after the book has left the library.
    router.add(QStringLiteral("GET"), QStringLiteral("/api/e-books/") + tokenPattern + QStringLiteral("/annotations"),
               A::User, [&ctx](Exchange &ex) {
                   const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
                   if (book.isEmpty())
                       return HttpReply::notFound(ex.res);
                   QJsonArray out;
                   for (const Row &r : ctx.db.query(QStringLiteral("SELECT * FROM annotations WHERE user_id = ? AND "
                                                                   "book_id = ? ORDER BY page_index, id"),
                                                    {ex.userId, book.value(QStringLiteral("id"))}))
                       out.append(annotationJson(r));
                   HttpReply::json(ex.res, out);
               });

    // The route takes at most six digits for the page, so the number is not negative and toInt()
    // cannot overflow.
    router.add(QStringLiteral("POST"),
               QStringLiteral("/api/e-books/") + tokenPattern + QStringLiteral("/pages/(\\d{1,6})/annotations"), A::User,
               [&ctx](Exchange &ex) {
                   QJsonObject body;
                   if (!ex.bodyObject(&body))
                       return HttpReply::badBody(ex.res);
                   const Row book = BookJson::bookByToken(ctx.db, ex.capture(0));
                   if (book.isEmpty())
                       return HttpReply::notFound(ex.res);
                   const qint64 bookId = book.value(QStringLiteral("id")).toLongLong();
                   if (!BookJson::ownsNow(ctx.db, ex.userId, bookId))
                       return HttpReply::message(ex.res, 403, QStringLiteral("این کتاب در کتابخانه شما نیست"));
                   const int page = ex.capture(1).toInt();
                   // Pages count from 0: a book of 10 pages takes 0 to 9, and 10 is answered with
                   // 422.
                   if (page >= book.value(QStringLiteral("pages")).toInt())
                       return HttpReply::unprocessable(ex.res, QStringLiteral("شماره صفحه معتبر نیست"));
                   QString error;
                   if (!body.contains(QLatin1String("type")))
                       return HttpReply::unprocessable(ex.res, QStringLiteral("نوع یادداشت مشخص نشده است"));
                   if (!validFields(body, &error))
                       return HttpReply::unprocessable(ex.res, error);
                   std::lock_guard lock(ctx.db.mutex());
                   // A note that is sent again with its token is a change of that note.
                   const QString given = body.value(QLatin1String("token")).toString();
                   // The token counts only if it names a note of this user in this book. Otherwise
                   // a new note is made under a fresh token, so the client has to take the token
                   // from the reply. An updated note keeps its original page, whatever page the
                   // address names.
                   if (!given.isEmpty()) {
                       const Row existing = ownAnnotation(ctx, ex.userId, given);
                       if (!existing.isEmpty() && existing.value(QStringLiteral("book_id")).toLongLong() == bookId) {
                           update(ctx, existing, body, false);
                           return HttpReply::json(ex.res, annotationJson(ownAnnotation(ctx, ex.userId, given)));
                       }
                   }
                   const QString token = QStringLiteral("ann-") + Secrets::randomHex(10);
                   const QString now = TimeText::nowIso();
                   const QString text = body.value(QLatin1String("text")).toString();
                   const QJsonObject props = body.value(QLatin1String("properties")).toObject();
                   // A missing or null colour becomes the default here. Without properties an
                   // empty object is stored, so the reply still carries the key.
                   ctx.db.exec(QStringLiteral("INSERT INTO annotations(token, user_id, book_id, page_index, type, color, "
                                              "text, properties, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"),
                               {token, ex.userId, bookId, page, body.value(QLatin1String("type")).toString(),
                                body.value(QLatin1String("color")).toString(QStringLiteral("#4ea1e4")),
                                text.isEmpty() ? QVariant() : QVariant(text),
                                QString::fromUtf8(QJsonDocument(props).toJson(QJsonDocument::Compact)), now, now});
                   // Read back from the table, so the reply shows what was stored, defaults
                   // included.
                   HttpReply::json(ex.res, annotationJson(ownAnnotation(ctx, ex.userId, token)));
               });

    // Makes the handler for both change routes; they differ only in what a missing text means.
    auto change = [&ctx](bool form) {
        // form is captured by value because the factory's parameter is gone by the time a request
        // arrives.
        return [&ctx, form](Exchange &ex) {
            QJsonObject body;
            if (!ex.bodyObject(&body))
                return HttpReply::badBody(ex.res);
            QString error;
            if (!validFields(body, &error))
                return HttpReply::unprocessable(ex.res, error);
            std::lock_guard lock(ctx.db.mutex());
            const Row row = ownAnnotation(ctx, ex.userId, ex.capture(0));
            if (row.isEmpty())
                return HttpReply::notFound(ex.res);
            update(ctx, row, body, form);
            HttpReply::json(ex.res, annotationJson(ownAnnotation(ctx, ex.userId, ex.capture(0))));
        };
    };
    const QString one = QStringLiteral("/api/annotations/") + tokenPattern;
    // PUT is a partial change: keys left out keep their stored values, the text among them.
    router.add(QStringLiteral("PUT"), one, A::User, change(false));
    // The reader's form post (colour, type and the note's text; no text means no note).
    router.add(QStringLiteral("POST"), one, A::User, change(true));

    router.add(QStringLiteral("DELETE"), one, A::User, [&ctx](Exchange &ex) {
        std::lock_guard lock(ctx.db.mutex());
        // Checked first so that a note which is not there gives 404 instead of a success reply;
        // the lock keeps the check and the delete together.
        if (ownAnnotation(ctx, ex.userId, ex.capture(0)).isEmpty())
            return HttpReply::notFound(ex.res);
        ctx.db.exec(QStringLiteral("DELETE FROM annotations WHERE token = ? AND user_id = ?"), {ex.capture(0), ex.userId});
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("message"), QStringLiteral("deleted")},
                                            {QStringLiteral("token"), ex.capture(0)}});
    });
}

} // namespace pagora::store
