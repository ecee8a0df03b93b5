/*
 * Keeps users, their sessions and one-time codes in the database, storing digests in place of
 * tokens, passwords and codes. A code check starts with startVerification(), whose tracking code
 * must come back to checkCode() together with the code; the phone it yields can then go to
 * userForPhone() or createUser(). issueToken() opens a session that userForToken() later resolves.
 * User ids are passed as numbers, with 0 meaning no user.
 */
#include "lib/Accounts.h"

#include "lib/Database.h"
#include "lib/Secrets.h"
#include "lib/TimeText.h"

namespace pagora::store {

// An empty demoCode means random codes, and an empty console means no notices. The database is
// held by reference and must outlive this object.
Accounts::Accounts(Database &db, QString demoCode, bool showCodes,
                   std::function<void(const QString &)> console)
    : m_db(db), m_demoCode(std::move(demoCode)), m_showCodes(showCodes), m_console(std::move(console))
{
}

qint64 Accounts::userForToken(const QString &token)
{
    // Oversized input is turned away before any hashing or query.
    if (token.isEmpty() || token.size() > 256)
        return 0;
    return m_db.scalar(QStringLiteral("SELECT user_id FROM sessions WHERE token_hash = ?"),
                       {Secrets::tokenDigest(token)})
        .toLongLong();
}

// The caller gets the only plain copy of the token; the table holds its digest, so a lost token
// cannot be read back.
QString Accounts::issueToken(qint64 userId)
{
    const QString token = QStringLiteral("pg_") + Secrets::randomHex(24);
    m_db.exec(QStringLiteral("INSERT INTO sessions(token_hash, user_id, created_at) VALUES(?, ?, ?)"),
              {Secrets::tokenDigest(token), userId, TimeText::nowMs()});
    return token;
}

qint64 Accounts::userForPhone(const QString &phone)
{
    return m_db.scalar(QStringLiteral("SELECT id FROM users WHERE phone = ?"), {phone}).toLongLong();
}

bool Accounts::checkPassword(qint64 userId, const QString &password)
{
    const Row row = m_db.one(QStringLiteral("SELECT password_salt, password_hash FROM users WHERE id = ?"),
                             {userId});
    if (row.isEmpty())
        return false;
    const QByteArray salt = row.value(QStringLiteral("password_salt")).toByteArray();
    return Secrets::equal(Secrets::passwordDigest(password, salt),
                          row.value(QStringLiteral("password_hash")).toByteArray());
}

// Deletes all sessions of the user, including the one the request came in on, so a caller who
// should stay signed in needs a new issueToken() afterwards. The salt is fresh each time, so
// setting the same password again still changes the digest.
void Accounts::setPassword(qint64 userId, const QString &password)
{
    const QByteArray salt = Secrets::randomBytes(16);
    const QString now = TimeText::nowIso();
    m_db.exec(QStringLiteral("UPDATE users SET password_salt = ?, password_hash = ?, change_password_at = ?, "
                             "updated_at = ? WHERE id = ?"),
              {salt, Secrets::passwordDigest(password, salt), now, now, userId});
    // A new password ends every other sign-in of the account.
    m_db.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId});
}

QString Accounts::startVerification(const QString &phone)
{
    const QString tracking = Secrets::randomHex(12);
    const QString code = m_demoCode.isEmpty() ? Secrets::randomDigits(6) : m_demoCode;
    // The tracking code is hashed along with the code, so equal codes in two requests give
    // different digests. checkCode() must join them in the same way.
    m_db.exec(QStringLiteral("INSERT INTO otps(tracking_code, phone, code_hash, expires_at, attempts, used) "
                             "VALUES(?, ?, ?, ?, 0, 0)"),
              {tracking, phone, Secrets::tokenDigest(tracking + u':' + code),
               TimeText::nowMs() + codeLifetimeMs});
    if (m_console) {
        // A 12-digit number shows its first five and last three digits; the four between become
        // three stars.
        const QString masked = phone.left(5) + QStringLiteral("***") + phone.right(3);
        if (m_showCodes)
            m_console(QStringLiteral("one-time code for %1: %2").arg(masked, code));
        else
            m_console(QStringLiteral("one-time code issued for %1").arg(masked));
    }
    return tracking;
}

// An unknown tracking code gives Wrong. Expired covers a used code, one past its time and one with
// too many failed tries. The phone is written on Ok only, and the pointer must not be null.
Accounts::CodeResult Accounts::checkCode(const QString &trackingCode, const QString &code, QString *phone)
{
    Database::Transaction tx(m_db);
    const Row row = m_db.one(QStringLiteral("SELECT phone, code_hash, expires_at, attempts, used FROM otps "
                                            "WHERE tracking_code = ?"),
                             {trackingCode});
    if (row.isEmpty())
        return CodeResult::Wrong;
    // The fifth wrong try still answers Wrong and brings the count to 5; from then on even the
    // right code gives Expired.
    if (row.value(QStringLiteral("used")).toInt() != 0
        || row.value(QStringLiteral("expires_at")).toLongLong() < TimeText::nowMs()
        || row.value(QStringLiteral("attempts")).toInt() >= maxCodeAttempts)
        return CodeResult::Expired;
    const bool ok = Secrets::equal(Secrets::tokenDigest(trackingCode + u':' + code),
                                   row.value(QStringLiteral("code_hash")).toByteArray());
    if (!ok) {
        m_db.exec(QStringLiteral("UPDATE otps SET attempts = attempts + 1 WHERE tracking_code = ?"), {trackingCode});
        // The failed try has to be committed too, or the count would not grow and the limit would
        // not take hold.
        tx.commit();
        return CodeResult::Wrong;
    }
    // Marked in the same transaction as the check, so a code is accepted once.
    m_db.exec(QStringLiteral("UPDATE otps SET used = 1 WHERE tracking_code = ?"), {trackingCode});
    tx.commit();
    *phone = row.value(QStringLiteral("phone")).toString();
    return CodeResult::Ok;
}

qint64 Accounts::createUser(const QString &phone, const QString &fullName, const QString &password)
{
    std::lock_guard lock(m_db.mutex()); // keeps lastInsertId ours
    const QString now = TimeText::nowIso();
    // Trims the ends and reduces inner whitespace to single spaces, which the split below relies
    // on: "A  B C" gives first name "A" and last name "B C". A single word leaves the last name
    // empty.
    const QString name = fullName.simplified();
    const QByteArray salt = Secrets::randomBytes(16);
    // Values are bound by position: the four QString() entries are email, address, postal_code and
    // image. A failed insert makes the method return 0.
    const bool ok = m_db.exec(
        QStringLiteral("INSERT INTO users(token, phone, title, firstname, lastname, email, address, postal_code, "
                       "image, invite_code, password_salt, password_hash, created_at, updated_at, "
                       "change_password_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("user-") + Secrets::randomHex(8), phone, name, name.section(u' ', 0, 0),
         name.section(u' ', 1), QString(), QString(), QString(), QString(),
         Secrets::randomHex(4).toUpper(), salt, Secrets::passwordDigest(password, salt), now, now, now});
    return ok ? m_db.lastInsertId() : 0;
}

} // namespace pagora::store
