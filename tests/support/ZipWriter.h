#pragma once

// Zip archives written with libzip itself, so a test builds exactly the archive it means: odd
// names, folders, links, encryption, stored or deflated entries.

#include <QByteArray>
#include <QList>
#include <QString>

namespace pagora::test {

struct ZipEntry
{
    QString name;
    QByteArray bytes;
    int method = 8; // ZIP_CM_DEFLATE; 0 is ZIP_CM_STORE
    bool encrypted = false;
    bool directory = false;
    // File type and permissions as a Unix zip tool records them (0: libzip's default).
    quint32 unixMode = 0;
};

// The archive's bytes; empty when libzip refused something.
QByteArray makeZip(const QList<ZipEntry> &entries);
// The same written straight to a file (for archives too large to build twice in memory).
bool writeZip(const QString &path, const QList<ZipEntry> &entries);

} // namespace pagora::test
