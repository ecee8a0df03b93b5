/*
 * Turns a list of entry descriptions into a zip archive through libzip. writeZip() adds the
 * entries one by one and lets zip_close do the actual writing; makeZip() runs it on a temporary
 * file and returns the bytes read back.
 */
#include "support/ZipWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace pagora::test {

bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int error = 0;
    // An archive already at this path is replaced, not extended.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry &e : entries) {
        zip_int64_t index = -1;
        if (e.directory) {
            // A folder entry uses the name alone; bytes, method, mode and encryption are ignored.
            index = zip_dir_add(archive, e.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the bytes at zip_close, while `entries` is still ours: no copy, so one
            // large shared buffer can stand for many entries.
            zip_source_t *source = zip_source_buffer(archive, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
            // With the overwrite flag, a repeated name replaces the earlier entry.
            index = zip_file_add(archive, e.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index >= 0)
                zip_set_file_compression(archive, zip_uint64_t(index), e.method, 0);
            // The Unix mode fills the upper 16 bits: a link's 0120777 (0xA1FF) becomes 0xA1FF0000.
            if (index >= 0 && e.unixMode)
                zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
            if (index >= 0 && e.encrypted)
                zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret");
        }
        if (index < 0) {
            // Drops the archive without writing anything.
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

QByteArray makeZip(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    if (!writeZip(path, entries))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace pagora::test
