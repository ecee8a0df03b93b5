/*
 * Turns users rows and their lookup rows into the JSON objects of the account answers. profile()
 * is the outer record and nests person() under "user", and person() in turn nests the city, study
 * field, degree and university. A row that is not found gives an empty object, which the nested
 * lookups turn into null. Each call reads the database afresh and nothing is cached.
 */
#include "lib/UserJson.h"

#include "lib/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace pagora::store {

// Keeps SQL NULL apart from an empty string: NULL becomes JSON null and "" stays "".
static QJsonValue orNull(const QVariant &v)
{
    return v.isNull() ? QJsonValue() : QJsonValue::fromVariant(v);
}

// NULL and an absent column both come out as an empty string, so use orNull() where the client
// must see null.
static QString text(const Row &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

QJsonObject UserJson::city(Database &db, qint64 id)
{
    const Row r = db.one(QStringLiteral("SELECT title, token FROM cities WHERE id = ?"), {id});
    if (r.isEmpty())
        return {};
    return {{QStringLiteral("title"), text(r, "title")}, {QStringLiteral("token"), text(r, "token")}};
}

QJsonObject UserJson::degree(Database &db, qint64 id)
{
    const Row r = db.one(QStringLiteral("SELECT title, token FROM degrees WHERE id = ?"), {id});
    if (r.isEmpty())
        return {};
    return {{QStringLiteral("title"), text(r, "title")}, {QStringLiteral("token"), text(r, "token")}};
}

QJsonObject UserJson::university(Database &db, qint64 id)
{
    // approved is sent as a number, not as a JSON boolean.
    const Row r = db.one(QStringLiteral("SELECT title, token, approved FROM universities WHERE id = ?"), {id});
    if (r.isEmpty())
        return {};
    return {{QStringLiteral("title"), text(r, "title")},
            {QStringLiteral("token"), text(r, "token")},
            {QStringLiteral("approved"), r.value(QStringLiteral("approved")).toInt()}};
}

QJsonObject UserJson::studyField(Database &db, qint64 id)
{
    const Row r = db.one(QStringLiteral("SELECT id, title, token, books_count, created_at, updated_at "
                                        "FROM study_fields WHERE id = ?"),
                         {id});
    if (r.isEmpty())
        return {};
    return {{QStringLiteral("id"), r.value(QStringLiteral("id")).toLongLong()},
            {QStringLiteral("title"), text(r, "title")},
            {QStringLiteral("token"), text(r, "token")},
            {QStringLiteral("books_count"), r.value(QStringLiteral("books_count")).toLongLong()},
            {QStringLiteral("created_at"), text(r, "created_at")},
            {QStringLiteral("updated_at"), text(r, "updated_at")}};
}

// Lets a failed lookup appear as null inside person(), where a bare {} would look like a record
// without fields.
static QJsonValue objectOrNull(const QJsonObject &o)
{
    return o.isEmpty() ? QJsonValue() : QJsonValue(o);
}

QJsonObject UserJson::person(Database &db, qint64 userId)
{
    const Row u = db.one(QStringLiteral("SELECT * FROM users WHERE id = ?"), {userId});
    if (u.isEmpty())
        return {};
    // A NULL column turns into 0 here. For the degree and the university, 0 is sent as null;
    // city_id and study_field_id are sent as the plain 0.
    const qint64 cityId = u.value(QStringLiteral("city_id")).toLongLong();
    const qint64 degreeId = u.value(QStringLiteral("degree_id")).toLongLong();
    const qint64 fieldId = u.value(QStringLiteral("study_field_id")).toLongLong();
    const qint64 uniId = u.value(QStringLiteral("university_id")).toLongLong();
    return {{QStringLiteral("id"), userId},
            {QStringLiteral("firstname"), text(u, "firstname")},
            {QStringLiteral("lastname"), text(u, "lastname")},
            {QStringLiteral("gender"), orNull(u.value(QStringLiteral("gender")))},
            {QStringLiteral("token"), text(u, "token")},
            {QStringLiteral("created_at"), text(u, "created_at")},
            {QStringLiteral("updated_at"), text(u, "updated_at")},
            {QStringLiteral("city_id"), cityId},
            {QStringLiteral("degree_id"), degreeId ? QJsonValue(degreeId) : QJsonValue()},
            {QStringLiteral("study_field_id"), fieldId},
            {QStringLiteral("university_id"), uniId ? QJsonValue(uniId) : QJsonValue()},
            {QStringLiteral("city"), objectOrNull(city(db, cityId))},
            {QStringLiteral("study_field"), objectOrNull(studyField(db, fieldId))},
            {QStringLiteral("degree"), objectOrNull(degree(db, degreeId))},
            {QStringLiteral("university"), objectOrNull(university(db, uniId))}};
}

// Needs a row that includes the inviter_id column, as SELECT * in profile() does; without it the
// result is null.
QJsonValue UserJson::inviterId(const Row &user)
{
    const QVariant stored = user.value(QStringLiteral("inviter_id"));
    if (stored.isNull())
        return QJsonValue();
    // QJsonDocument has an array or an object at its top level, so the stored scalar is wrapped in
    // brackets first: 12 is parsed as [12] and returned as the number 12, while "12" with its
    // quotes comes back as text. Text that does not parse gives an empty array and so null.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + stored.toString().toUtf8() + "]");
    return doc.array().isEmpty() ? QJsonValue() : doc.array().first();
}

// Gives an empty object for an unknown user, before the counts are run. person() then reads the
// same users row again for the nested record.
QJsonObject UserJson::profile(Database &db, qint64 userId)
{
    const Row u = db.one(QStringLiteral("SELECT * FROM users WHERE id = ?"), {userId});
    if (u.isEmpty())
        return {};
    // Counts the user's library rows without looking at expire_at, so rentals that have run out
    // are included.
    const qint64 nowBooks = db.scalar(QStringLiteral("SELECT COUNT(*) FROM library WHERE user_id = ?"), {userId})
                                .toLongLong();
    // The join limits the count to orders in carts whose state is 'open'; orders in carts with
    // another state do not add to it. An empty cart gives 0.
    const qint64 cartCount =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM cart_orders o JOIN carts c ON c.id = o.cart_id "
                                 "WHERE c.user_id = ? AND c.state = 'open'"),
                  {userId})
            .toLongLong();
    // Several keys are constants, such as role, confirmed and bazaar_credit; no column backs them,
    // so changing the users row does not affect them.
    return {{QStringLiteral("title"), text(u, "title")},
            {QStringLiteral("email"), orNull(u.value(QStringLiteral("email")))},
            {QStringLiteral("role"), QStringLiteral("user")},
            {QStringLiteral("image"), text(u, "image")},
            {QStringLiteral("confirmed"), 1},
            {QStringLiteral("phone"), text(u, "phone")},
            {QStringLiteral("token"), text(u, "token")},
            {QStringLiteral("oauth_provider"), QJsonValue()},
            {QStringLiteral("address"), text(u, "address")},
            {QStringLiteral("postal_code"), text(u, "postal_code")},
            {QStringLiteral("invite_code"), text(u, "invite_code")},
            {QStringLiteral("inviter_id"), inviterId(u)},
            {QStringLiteral("change_password_at"), text(u, "change_password_at")},
            {QStringLiteral("created_at"), text(u, "created_at")},
            {QStringLiteral("updated_at"), text(u, "updated_at")},
            {QStringLiteral("bazaar_credit"), 0},
            {QStringLiteral("shopping_cart_count"), cartCount},
            {QStringLiteral("books_count"), nowBooks},
            {QStringLiteral("description"), QJsonValue()},
            {QStringLiteral("user"), person(db, userId)}};
}

} // namespace pagora::store
