/*
 * Converts digits, finds a word's writing direction and hashes text, each as a function of its
 * input alone.
 */
#include "generator/PersianText.h"

namespace pagora::storegen {

QString PersianText::digits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // The Persian digits are consecutive from U+06F0, so '7' becomes U+06F7; other characters
        // stay as they are.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return out;
}

QString PersianText::number(qint64 value)
{
    return digits(QString::number(value));
}

QString PersianText::direction(const QString &word, const QString &fallback)
{
    for (const QChar c : word) {
        switch (c.direction()) {
        case QChar::DirL:
            return QStringLiteral("ltr");
        case QChar::DirR:
        case QChar::DirAL:
            return QStringLiteral("rtl");
        default:
            break;
        }
    }
    return fallback;
}

quint64 PersianText::stableHash(const QString &text)
{
    quint64 hash = 1469598103934665603ULL;
    for (const char byte : text.toUtf8()) {
        // char may be signed; without the cast a byte above 0x7F would sign-extend and change the
        // upper bits of the hash too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace pagora::storegen
