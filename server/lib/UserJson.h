#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QVariant>

namespace pagora::store {

class Database;

// The account records: the sign-in answer's user and the profile record (one superset of keys,
// so the same object serves both), the person record and the lookups inside it.
class UserJson
{
public:
    static QJsonObject profile(Database &db, qint64 userId);
    static QJsonObject person(Database &db, qint64 userId);
    static QJsonObject city(Database &db, qint64 id);
    static QJsonObject degree(Database &db, qint64 id);
    static QJsonObject university(Database &db, qint64 id);
    static QJsonObject studyField(Database &db, qint64 id);
    // The "inviter_id" of a users row: the service sends it as a number for some accounts, as a
    // text for others and null when nobody invited the user; the row keeps it as JSON text.
    static QJsonValue inviterId(const QMap<QString, QVariant> &user);
};

} // namespace pagora::store
