/*
 * Draws random values from the system generator and derives SHA-256 digests. A token gets one
 * plain pass, so equal tokens give equal digests; a password goes through PBKDF2 with a salt that
 * must be kept for later checks.
 */
#include "lib/Secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace pagora::store {

QByteArray Secrets::randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    auto *gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out[i] = char(gen->bounded(256));
    return out;
}

QString Secrets::randomHex(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

QString Secrets::randomDigits(int count)
{
    QString out;
    auto *gen = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out.append(QChar(u'0' + gen->bounded(10)));
    return out;
}

QByteArray Secrets::tokenDigest(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray Secrets::passwordDigest(const QString &password, const QByteArray &salt)
{
    // Changing the 20000 rounds or the 32 bytes makes digests already stored fail to match.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              20000, 32);
}

bool Secrets::equal(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered with OR, so the loop runs to the end wherever the first mismatch
    // is.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace pagora::store
