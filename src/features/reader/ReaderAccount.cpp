#include "features/reader/ReaderAccount.h"

namespace pagora::reader {

ReaderAccount *ReaderAccount::instance()
{
    static ReaderAccount account;
    return &account;
}

QJsonObject ReaderAccount::libraryEntry(int index) const
{
    if (index < 0 || index >= m_library.size())
        return {};
    return m_library.at(index);
}

int ReaderAccount::indexOfBook(const QString &token) const
{
    for (int i = 0; i < m_library.size(); ++i) {
        if (bookToken(m_library.at(i)) == token)
            return i;
    }
    return -1;
}

QString ReaderAccount::bookToken(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString();
}

int ReaderAccount::pagesCount(const QJsonObject &entry)
{
    const QJsonObject book = entry.value(QStringLiteral("book")).toObject();
    const QJsonValue ebookCount = book.value(QStringLiteral("e_book")).toObject().value(QStringLiteral("pages_count"));
    if (ebookCount.isDouble())
        return ebookCount.toInt();
    return book.value(QStringLiteral("pages_count")).toInt(0);
}

QString ReaderAccount::ebookVersion(const QJsonObject &entry)
{
    const QJsonValue v = entry.value(QStringLiteral("book")).toObject().value(QStringLiteral("e_book")).toObject().value(
        QStringLiteral("version"));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}

void ReaderAccount::reset()
{
    m_library.clear();
    m_currentBookIndex = 0;
    m_previewBook = {};
    m_previewFlag = false;
    m_isConnected = true;
    m_connected = nullptr;
}

} // namespace pagora::reader
