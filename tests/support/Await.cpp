/*
 * Searches a folder tree, hidden files included, for files whose raw bytes contain a needle, so
 * tests can tell where a secret was written.
 */
#include "support/Await.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace pagora::test {

QStringList filesContaining(const QString &dir, const QByteArray &needle)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found.append(QFileInfo(path).fileName());
    }
    // Bare names without folders; files that can't be opened are left out.
    return found;
}

} // namespace pagora::test
