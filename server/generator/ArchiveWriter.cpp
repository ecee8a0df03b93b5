/*
 * Packs files into a zip under a temporary ".part" name and renames it when libzip has finished.
 * Failures return false and fill the error text if the caller passed one.
 */
#include "generator/ArchiveWriter.h"

#include <QFile>

#include <zip.h>

namespace pagora::storegen {

namespace {

QString zipError(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

bool ArchiveWriter::write(const QString &zipPath, const QList<Entry> &entries, QString *error)
{
    const QString partPath = zipPath + QStringLiteral(".part");
    QFile::remove(partPath);
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, code);
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(partPath, QString::fromUtf8(zip_error_strerror(&failure)));
        zip_error_fini(&failure);
        return false;
    }
    for (const Entry &entry : entries) {
        // libzip reads the file's contents only in zip_close(), so the files must stay in place
        // until then.
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(entry.filePath).constData(), 0, -1);
        if (!source) {
            if (error)
                *error = QStringLiteral("cannot read %1: %2").arg(entry.filePath, zipError(archive));
            zip_discard(archive);
            return false;
        }
        // With the overwrite flag, a repeated name replaces the earlier entry instead of failing.
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive owns the source only once the add succeeds; after a failure it is still ours
        // to free.
        if (index < 0) {
            zip_source_free(source);
            if (error)
                *error = QStringLiteral("cannot add %1: %2").arg(entry.name, zipError(archive));
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The data is written here. On failure the archive stays open and must be discarded.
    if (zip_close(archive) != 0) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(partPath, zipError(archive));
        zip_discard(archive);
        return false;
    }
    // QFile::rename() does not replace an existing file, so the old archive has to go first.
    QFile::remove(zipPath);
    if (!QFile::rename(partPath, zipPath)) {
        if (error)
            *error = QStringLiteral("cannot rename %1").arg(partPath);
        return false;
    }
    return true;
}

} // namespace pagora::storegen
