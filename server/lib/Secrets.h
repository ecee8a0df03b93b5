#pragma once

#include <QByteArray>
#include <QString>

namespace pagora::store {

// Random tokens and one-way digests. Access tokens, passwords and one-time codes are kept only
// as digests, so the database file never holds them in clear.
class Secrets
{
public:
    static QString randomHex(int bytes);
    static QString randomDigits(int count);
    static QByteArray randomBytes(int count);
    static QByteArray tokenDigest(const QString &token);
    static QByteArray passwordDigest(const QString &password, const QByteArray &salt);
    static bool equal(const QByteArray &a, const QByteArray &b); // constant time
};

} // namespace pagora::store
