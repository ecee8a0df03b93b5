#pragma once

#include <QString>

namespace pagora::storage {

// Where a collection lives on disk. A collection name becomes a file name only through
// fileName(), which percent-escapes every character outside [a-z0-9_-] — "/", "\", "." and
// upper-case letters included (the latter so that names differing in case stay apart on
// case-insensitive file systems) — so no name ("../x", "a/b", "C:") can leave the store's folder.
// Very long names keep a readable prefix and end in a digest of the whole name.
class CollectionFiles
{
public:
    static constexpr const char *suffix = ".db";

    // "" for an empty name (which the store refuses).
    static QString fileName(const QString &collection);
    // The inverse of fileName() for names that were not shortened; empty when not ours.
    static QString collectionName(const QString &fileName);
    // The database file and its WAL companions ("-wal", "-shm") for a database path.
    static QStringList companions(const QString &path);
};

} // namespace pagora::storage
