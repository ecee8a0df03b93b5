#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace pagora::store {

class Database;

// Users, sign-in tokens and one-time codes.
class Accounts
{
public:
    // console: where a notice about an issued code goes (never the code unless showCodes).
    Accounts(Database &db, QString demoCode, bool showCodes, std::function<void(const QString &)> console);

    qint64 userForToken(const QString &token);
    QString issueToken(qint64 userId);
    qint64 userForPhone(const QString &phone);
    bool checkPassword(qint64 userId, const QString &password);
    void setPassword(qint64 userId, const QString &password);

    // Starts a code request for a phone (98... form); returns the tracking code.
    QString startVerification(const QString &phone);
    enum class CodeResult { Ok, Wrong, Expired };
    // Checks a code against its tracking code; on Ok fills the phone and uses the code up.
    CodeResult checkCode(const QString &trackingCode, const QString &code, QString *phone);

    qint64 createUser(const QString &phone, const QString &fullName, const QString &password);

    static constexpr int codeLifetimeMs = 5 * 60 * 1000;
    static constexpr int maxCodeAttempts = 5;

private:
    Database &m_db;
    QString m_demoCode;
    bool m_showCodes;
    std::function<void(const QString &)> m_console;
};

} // namespace pagora::store
