/*
 * Registers the handlers that read and replace a user's profile, take and serve the picture, count
 * reading figures and answer the title lookups. The profile handlers rely on the user id resolved
 * by the router and read the profile back after a change, so the caller gets the stored state. The
 * lookups hand out tokens, which a later PUT sends and lookupId turns into row ids. Handlers keep
 * a reference to ctx, which must outlive the router, and their own copy of avatarDir.
 */
#include "lib/ProfileRoutes.h"

#include "lib/Database.h"
#include "lib/HttpReply.h"
#include "lib/Router.h"
#include "lib/Secrets.h"
#include "lib/StoreContext.h"
#include "lib/TimeText.h"
#include "lib/UserJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace pagora::store {

namespace {

// Looks a lookup entry up by its token (an object {"title", "token"} or null in the command).
QVariant lookupId(Database &db, const QString &table, const QJsonValue &value, bool *ok)
{
    *ok = true;
    // A null or absent entry is accepted as no choice, and the caller then writes NULL to the
    // column, so a PUT that leaves out the city clears it.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    // The token may come inside an object or as bare text, so {"token": "city-1"} and "city-1"
    // find the same row; a number or an object without a token reads as empty and counts as no
    // choice.
    const QString token = value.isObject() ? value.toObject().value(QLatin1String("token")).toString()
                                           : value.toString();
    if (token.isEmpty())
        return QVariant();
    // table is one of our own names, never request text.
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM %1 WHERE token = ?").arg(table), {token});
    // A token that is given but unknown is the one case that fails. The flag is what tells it from
    // no choice, since neither case returns a usable id.
    if (!id.isValid())
        *ok = false;
    return id;
}

// Picks the type from the leading bytes of the content; the upload's own name and declared type
// are not consulted. The result doubles as the file extension, so it must stay among the
// extensions that the /avatars/ route accepts. Null means that no signature matched.
const char *imageType(const std::string &bytes)
{
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return "jpg";
    if (bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "png";
    if (bytes.size() > 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0)
        return "webp";
    return nullptr;
}

void lookup(Router &router, StoreContext &ctx, const QString &path, const QString &table)
{
    router.add(QStringLiteral("GET"), path, Router::Access::Public, [&ctx, table](Exchange &ex) {
        QString text;
        // The order is a priority: the first parameter present ends the loop, even when its text
        // trims to nothing and the list is then unfiltered.
        for (const char *name : {"title", "q", "search", "name", "text"}) {
            if (ex.hasQuery(name)) {
                text = ex.query(name).trimmed();
                break;
            }
        }
        QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
        QVariantList params;
        if (!text.isEmpty()) {
            // instr looks for the text anywhere in the title and has no wildcards, so a typed % or
            // _ matches itself. The text is bound and not joined into the statement.
            sql += QStringLiteral(" WHERE instr(title, ?) > 0");
            params << text;
        }
        sql += QStringLiteral(" ORDER BY id LIMIT 50");
        QJsonArray out;
        for (const Row &r : ctx.db.query(sql, params)) {
            const qint64 id = r.value(QStringLiteral("id")).toLongLong();
            if (table == QLatin1String("universities"))
                out.append(UserJson::university(ctx.db, id));
            else if (table == QLatin1String("study_fields"))
                out.append(UserJson::studyField(ctx.db, id));
            else
                out.append(QJsonObject{{QStringLiteral("title"), r.value(QStringLiteral("title")).toString()},
                                       {QStringLiteral("token"), r.value(QStringLiteral("token")).toString()}});
        }
        HttpReply::json(ex.res, out);
    });
}

} // namespace

void ProfileRoutes::install(Router &router, StoreContext &ctx, const QString &avatarDir)
{
    using A = Router::Access;

    router.add(QStringLiteral("GET"), QStringLiteral("/profile"), A::User, [&ctx](Exchange &ex) {
        HttpReply::json(ex.res, UserJson::profile(ctx.db, ex.userId));
    });

    router.add(QStringLiteral("PUT"), QStringLiteral("/profile"), A::User, [&ctx](Exchange &ex) {
        QJsonObject body;
        if (!ex.bodyObject(&body))
            return HttpReply::badBody(ex.res);
        const QJsonObject user = body.value(QLatin1String("user")).toObject();
        // All four lookups run before anything is written, so one unknown token refuses the
        // request and leaves the row as it was.
        bool okCity = true, okDegree = true, okField = true, okUni = true;
        const QVariant city = lookupId(ctx.db, QStringLiteral("cities"), user.value(QLatin1String("city")), &okCity);
        const QVariant degree = lookupId(ctx.db, QStringLiteral("degrees"), user.value(QLatin1String("degree")), &okDegree);
        const QVariant field =
            lookupId(ctx.db, QStringLiteral("study_fields"), user.value(QLatin1String("study_field")), &okField);
        const QVariant uni =
            lookupId(ctx.db, QStringLiteral("universities"), user.value(QLatin1String("university")), &okUni);
        if (!okCity || !okDegree || !okField || !okUni)
            return HttpReply::unprocessable(ex.res, QStringLiteral("یکی از موارد انتخاب شده معتبر نیست"));
        const QString email = body.value(QLatin1String("email")).toString().trimmed();
        if (!email.isEmpty() && (!email.contains(u'@') || email.size() > 120))
            return HttpReply::unprocessable(ex.res, QStringLiteral("ایمیل معتبر نیست"));
        const QString first = user.value(QLatin1String("firstname")).toString().trimmed();
        const QString last = user.value(QLatin1String("lastname")).toString().trimmed();
        // The outer trim drops the joining space when one part is missing, so "Sara" without a
        // last name gives "Sara", and two blanks give an empty title.
        const QString title = (first + u' ' + last).trimmed();
        // The update replaces the listed columns as a whole, so fields absent from the body become
        // empty or NULL. The title is the exception and is bound twice: the first value decides,
        // the second is the new title, and an empty one keeps the stored title.
        ctx.db.exec(QStringLiteral("UPDATE users SET address = ?, email = ?, postal_code = ?, firstname = ?, lastname = ?, "
                                   "title = CASE WHEN ? = '' THEN title ELSE ? END, city_id = ?, degree_id = ?, "
                                   "study_field_id = ?, university_id = ?, updated_at = ? WHERE id = ?"),
                    {body.value(QLatin1String("address")).toString().left(500), email,
                     body.value(QLatin1String("postal_code")).toString().left(20), first.left(100), last.left(100),
                     title, title.left(200), city, degree, field, uni, TimeText::nowIso(), ex.userId});
        HttpReply::json(ex.res, UserJson::profile(ctx.db, ex.userId));
    });

    router.add(QStringLiteral("POST"), QStringLiteral("/profile/upload/image"), A::User, [&ctx, avatarDir](Exchange &ex) {
        if (!ex.req.is_multipart_form_data() || !ex.req.has_file("image"))
            return HttpReply::unprocessable(ex.res, QStringLiteral("تصویری ارسال نشد"));
        const auto file = ex.req.get_file_value("image");
        if (file.content.size() > size_t(maxPictureBytes))
            return HttpReply::message(ex.res, 413, QStringLiteral("picture too large"));
        const char *type = imageType(file.content);
        if (!type)
            return HttpReply::unprocessable(ex.res, QStringLiteral("فرمت تصویر پشتیبانی نمی شود"));
        // The stored name is ours; the uploaded file name is not used for anything on disk.
        const QString name = QStringLiteral("%1-%2.%3").arg(ex.userId).arg(Secrets::randomHex(6), QLatin1String(type));
        // The name just built looks like 7-0a1b2c3d4e5f.png for user 7: the id, six random bytes
        // in hex and the detected type. The /avatars/ pattern must keep accepting these
        // characters.
        QDir().mkpath(avatarDir);
        QFile out(QDir(avatarDir).filePath(name));
        // A failed open or a short write ends here, before the row is changed, so the profile goes
        // on naming the earlier picture.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.content.data(), qint64(file.content.size()))
                                                   != qint64(file.content.size()))
            return HttpReply::message(ex.res, 500, QStringLiteral("could not store the picture"));
        ctx.db.exec(QStringLiteral("UPDATE users SET image = ?, updated_at = ? WHERE id = ?"),
                    {QStringLiteral("avatars/") + name, TimeText::nowIso(), ex.userId});
        HttpReply::json(ex.res, UserJson::profile(ctx.db, ex.userId));
    });

    router.add(QStringLiteral("GET"), QStringLiteral("/profile/extra"), A::User, [&ctx](Exchange &ex) {
        const qint64 books = ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM library WHERE user_id = ?"), {ex.userId})
                                 .toLongLong();
        const qint64 highlights =
            ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM annotations WHERE user_id = ? AND type IN "
                                         "('highlight', 'underline', 'shape')"),
                          {ex.userId})
                .toLongLong();
        // SUM over no rows gives NULL, which COALESCE turns into 0 for an empty library.
        const qint64 pages = ctx.db.scalar(QStringLiteral("SELECT COALESCE(SUM(last_read_page_index), 0) FROM library "
                                                          "WHERE user_id = ?"),
                                           {ex.userId})
                                 .toLongLong();
        const QJsonObject profile = UserJson::profile(ctx.db, ex.userId);
        HttpReply::json(ex.res, QJsonObject{{QStringLiteral("extra"),
                                             QJsonObject{{QStringLiteral("pages"), pages},
                                                         {QStringLiteral("books"), books},
                                                         {QStringLiteral("highlights"), highlights},
                                                         {QStringLiteral("shopping_cart_count"),
                                                          profile.value(QLatin1String("shopping_cart_count"))}}}});
    });

    // Capture 0 is the whole file name and capture 1 the extension inside it. The pattern admits
    // no slash and no dot but the one before the extension, so the path stays inside avatarDir.
    router.add(QStringLiteral("GET"), QStringLiteral("/avatars/([A-Za-z0-9-]+\\.(jpg|png|webp))"), A::Public,
               [avatarDir](Exchange &ex) {
                   const QString type = ex.capture(1);
                   const char *mime = type == QLatin1String("png")  ? "image/png"
                                      : type == QLatin1String("jpg") ? "image/jpeg"
                                                                     : "image/webp";
                   if (!HttpReply::file(ex.res, QDir(avatarDir).filePath(ex.capture(0)), mime))
                       HttpReply::notFound(ex.res);
               });

    lookup(router, ctx, QStringLiteral("/api/cities"), QStringLiteral("cities"));
    lookup(router, ctx, QStringLiteral("/api/degrees"), QStringLiteral("degrees"));
    lookup(router, ctx, QStringLiteral("/api/study-fields"), QStringLiteral("study_fields"));
    lookup(router, ctx, QStringLiteral("/api/universities"), QStringLiteral("universities"));
}

} // namespace pagora::store
