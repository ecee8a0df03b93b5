#pragma once

#include <QList>
#include <QString>

namespace pagora::storegen {

// Writes a book's page archive with libzip. Page images are already compressed, so entries are
// stored as they are; the archive appears under its final name only when complete.
class ArchiveWriter
{
public:
    struct Entry
    {
        QString name;       // e.g. "12-pgb01calculus.webp": the page index, a hyphen, anything
        QString filePath;   // the file whose bytes become the entry
    };

    static bool write(const QString &zipPath, const QList<Entry> &entries, QString *error);
};

} // namespace pagora::storegen
