#pragma once

#include <QString>

namespace pagora::records {

// The collection names and keys under which the reader and the download side keep their records.
class RecordKeys
{
public:
    static QString ebooksCollection() { return QStringLiteral("ebooks"); }
    static QString authCollection() { return QStringLiteral("auth"); }
    static QString themeCollection() { return QStringLiteral("theme"); }

    static QString ebookKey(const QString &bookToken) { return QStringLiteral("ebook-") + bookToken; }
    static QString lastPageKey(const QString &bookToken) { return QStringLiteral("last-page-") + bookToken; }
    static QString downloadInfoKey(const QString &bookToken)
    {
        return QStringLiteral("book-download-info-") + bookToken;
    }
    static QString allAnnotationsKey(const QString &bookToken)
    {
        return QStringLiteral("allAnnotations-") + bookToken;
    }
    // "ebook-images" + token, no separator.
    static QString imageCollection(const QString &bookToken) { return QStringLiteral("ebook-images") + bookToken; }
    static QString imageKey(const QString &bookToken, qint64 pageIndex)
    {
        return bookToken + QStringLiteral("-image-") + QString::number(pageIndex);
    }
    // The library list kept for offline start: phone number + "-library" in "auth".
    static QString libraryKey(const QString &phone) { return phone + QStringLiteral("-library"); }
};

} // namespace pagora::records
