#pragma once

#include "generator/BookSpec.h"
#include "generator/PagePlan.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace pagora::storegen {

// The JSON documents of a book, in the forms the store serves them:
// a page (`pages/<p>.json`), the e-book document (`ebook.json`), the preview and the catalogue
// entry. Image addresses start with the placeholder {{BASE}}, which the server replaces by its
// own base address; after it comes the path of the file below the catalogue folder.
class EbookJson
{
public:
    static const char *const kBasePlaceholder;
    static constexpr int kPreviewPages = 20;

    static QString imageAddress(const QString &token, int page, const QString &kind);
    static QJsonObject page(const BookSpec &spec, int index, const QJsonArray &elements);
    // The e-book document around already serialised pages (compact JSON objects), limited to the
    // first `pageLimit` pages when it is not negative (the preview).
    static QByteArray ebook(const BookSpec &spec, const QList<QByteArray> &pages,
                            const QList<TocEntry> &toc, int pageLimit = -1);
    static QJsonObject catalogueEntry(const BookSpec &spec, int pages);
    static bool isOcrVersion(const QString &version);
};

} // namespace pagora::storegen
