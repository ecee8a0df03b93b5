/*
 * Empties the client's folders while sparing its settings and secrets. current() collects the
 * folders and the files to keep; erase() first has the store delete its collections, then walks
 * the data folder and removes the temporary folder on a pool thread. The order matters: the
 * collections must be closed before their files are touched. Paths are compared in canonical form,
 * so a link or a relative path cannot hide that two names mean the same place.
 */
#include "shell/LocalDataEraser.h"

#include "shell/TemporaryFiles.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcEraser, "pagora.shell.erase")

namespace pagora::shell {

namespace {

// A path that does not exist has no canonical form and gives an empty string; the cleaned absolute
// path stands in, so that two different absent files do not compare equal.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

// Removes one entry: files and links as files (a link is never followed), folders with their
// contents.
bool removeEntry(const QFileInfo &entry)
{
    if (entry.isDir() && !entry.isSymLink())
        return QDir(entry.absoluteFilePath()).removeRecursively();
    return QFile::remove(entry.absoluteFilePath());
}

// Goes on after a failure, so one locked file does not save the rest; the result is false if a
// removal failed or the data folder is protected.
bool eraseFiles(const LocalDataEraser::Plan &plan)
{
    bool ok = true;
    if (!plan.dataFolder.isEmpty() && QFileInfo(plan.dataFolder).isDir()) {
        if (LocalDataEraser::isProtectedFolder(plan.dataFolder)) {
            qCWarning(lcEraser) << "the data folder is a user folder; only the record collections were removed";
            ok = false;
        } else {
            QStringList keep;
            for (const QString &path : plan.keep)
                keep.append(canonical(path));
            const QDir folder(plan.dataFolder);
            // Hidden and system entries are listed too; without them dot files would stay behind
            // unnoticed.
            const QFileInfoList entries =
                folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo &entry : entries) {
                // Both sides are resolved, so a link in the folder that leads to a kept file stays
                // along with the file itself.
                if (keep.contains(canonical(entry.absoluteFilePath())))
                    continue;
                if (!removeEntry(entry)) {
                    qCWarning(lcEraser) << "could not remove" << entry.fileName();
                    ok = false;
                }
            }
        }
    }
    if (!plan.temporaryFolder.isEmpty() && QFileInfo(plan.temporaryFolder).isDir()
        && !LocalDataEraser::isProtectedFolder(plan.temporaryFolder)
        && canonical(plan.temporaryFolder) != canonical(QDir::tempPath())) {
        if (!QDir(plan.temporaryFolder).removeRecursively()) {
            qCWarning(lcEraser) << "could not remove the temporary folder";
            ok = false;
        }
    }
    return ok;
}

} // namespace

LocalDataEraser::Plan LocalDataEraser::current(storage::RecordStore *store)
{
    Plan plan;
    // Without a store the data folder is empty, and eraseFiles() then skips it and handles only
    // the temporary folder.
    plan.dataFolder = store ? store->folder() : QString();
    if (storage::SettingsStore *settings = storage::SettingsStore::instance()) {
        if (!settings->filePath().isEmpty())
            plan.keep.append(settings->filePath());
        if (storage::SecretStore *secrets = settings->secrets())
            plan.keep.append(secrets->fallbackFilePath());
    }
    // Copies of a damaged settings file are the user's settings too.
    if (!plan.dataFolder.isEmpty()) {
        const QDir folder(plan.dataFolder);
        for (const QString &name : folder.entryList({storage::SettingsStore::kFileName + QStringLiteral("*")},
                                                    QDir::Files | QDir::Hidden))
            plan.keep.append(folder.filePath(name));
    }
    plan.temporaryFolder = TemporaryFiles::folder();
    return plan;
}

bool LocalDataEraser::isProtectedFolder(const QString &folder)
{
    const QString path = canonical(folder);
    // Only exact matches count: with a home of /home/u, the folder /home/u is refused but
    // /home/u/pagora is not.
    if (QDir(path).isRoot() || path == canonical(QDir::homePath()) || path == canonical(QDir::tempPath()))
        return true;
    for (auto location : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation,
                          QStandardPaths::DownloadLocation, QStandardPaths::PicturesLocation,
                          QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation}) {
        const QString user = QStandardPaths::writableLocation(location);
        // Qt returns an empty string for a location it cannot determine; there is nothing to
        // compare then.
        if (!user.isEmpty() && path == canonical(user))
            return true;
    }
    return false;
}

// The plan is copied into the continuation, because the file work may run after the caller's plan
// is gone.
QFuture<bool> LocalDataEraser::erase(storage::RecordStore *store, const Plan &plan)
{
    QFuture<bool> collections = store ? store->deleteAll() : QtFuture::makeReadyFuture(true);
    // The collections are closed and gone once deleteAll has run on the store's worker; the rest
    // is plain file work for the pool.
    return collections.then(QtFuture::Launch::Async, [plan](bool deleted) {
        // Evaluated before the two results are combined, so the files are removed even when
        // deleteAll reported false.
        const bool files = eraseFiles(plan);
        return deleted && files;
    });
}

} // namespace pagora::shell
