/*
 * Maps collection names to database file names and back. Names are escaped byte by byte in UTF-8,
 * and one that grows too long is cut and completed with a digest, which makes it impossible to
 * turn back.
 */
#include "storage/CollectionFiles.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QUrl>

namespace pagora::storage {

namespace {
constexpr qsizetype kMaxEscaped = 180;

bool keepsAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
} // namespace

QString CollectionFiles::fileName(const QString &collection)
{
    if (collection.isEmpty())
        return {};
    const QByteArray utf8 = collection.toUtf8();
    QByteArray escaped;
    escaped.reserve(utf8.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (char c : utf8) {
        if (keepsAsIs(c)) {
            escaped.append(c);
        } else {
            // Made unsigned first, as a plain char may be negative and would give a wrong table
            // index. "/" is 0x2F and becomes "%2F".
            const auto u = quint8(c);
            escaped.append('%');
            escaped.append(hex[u >> 4]);
            escaped.append(hex[u & 0xf]);
        }
    }
    if (escaped.size() > kMaxEscaped) {
        // "~" never appears in an escaped name, so shortened names cannot meet full ones.
        const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(32);
        // The cut must not split an escape. If one starts at position 99, the loop drops its "%"
        // and leaves 99 characters; if it starts at 98, the next test drops "%" and one digit and
        // leaves 98.
        qsizetype cut = 100;
        while (cut > 0 && escaped.at(cut - 1) == '%')
            --cut;
        if (cut >= 2 && escaped.at(cut - 2) == '%')
            cut -= 2;
        // At most 100 + 1 + 32 characters, 136 with the suffix.
        escaped = escaped.left(cut) + '~' + digest;
    }
    return QString::fromLatin1(escaped) + QLatin1String(suffix);
}

QString CollectionFiles::collectionName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(suffix)) || fileName.contains(u'~'))
        return {};
    const QString stem = fileName.left(fileName.size() - qsizetype(qstrlen(suffix)));
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stem.toLatin1()));
}

QStringList CollectionFiles::companions(const QString &path)
{
    return {path, path + QLatin1String("-wal"), path + QLatin1String("-shm"), path + QLatin1String("-journal")};
}

} // namespace pagora::storage
