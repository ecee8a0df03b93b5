#pragma once

#include <QJsonObject>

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
};

} // namespace pagora::store
