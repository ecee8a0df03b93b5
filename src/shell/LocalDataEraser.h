#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace pagora::storage {
class RecordStore;
}

namespace pagora::shell {

// "Delete all stored books": removes the client's local data — every record collection (books,
// pages, annotations, library, theme) and whatever else the client keeps in its data folder —
// and its temporary folder. The key-value settings and the secrets stay (token, first-start flag,
// device record), even when they share the data folder.
class LocalDataEraser
{
public:
    struct Plan
    {
        QString dataFolder;
        // Absolute paths inside dataFolder that stay.
        QStringList keep;
        QString temporaryFolder;
    };

    // The plan of the running client: the record store's folder, the settings and secret files,
    // TemporaryFiles::folder().
    static Plan current(storage::RecordStore *store);

    // A folder that must never be emptied wholesale: a root, the home folder or one of the user's
    // standard folders (documents, desktop, downloads, pictures, music, videos).
    static bool isProtectedFolder(const QString &folder);

    // Closes and deletes the record collections, then (on a worker) removes the rest of the data
    // folder except `keep`, and the temporary folder. true when everything went; false when
    // something stayed or the data folder is protected (then nothing but the collections goes).
    static QFuture<bool> erase(storage::RecordStore *store, const Plan &plan);
};

} // namespace pagora::shell
