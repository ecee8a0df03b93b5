#pragma once

#include <QString>

namespace pagora::storage {

// Where the offline search index of a stored book is kept: a collection of its own beside the
// book's page images, so that it goes with the book's stored data (deleting a collection deletes
// its file) and no record of the documented collections changes.
class SearchIndexCollection
{
public:
    static QString name(const QString &bookToken) { return QStringLiteral("ebook-search") + bookToken; }
    static QString key() { return QStringLiteral("index"); }
};

} // namespace pagora::storage
