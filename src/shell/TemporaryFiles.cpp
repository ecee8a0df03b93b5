#include "shell/TemporaryFiles.h"

#include <QDir>
#include <QFileInfo>

namespace pagora::shell {

namespace {

QString &overridden()
{
    static QString folder;
    return folder;
}

} // namespace

QString TemporaryFiles::folder()
{
    QString path = overridden();
    if (path.isEmpty()) {
        // Per user, so two people on one machine never share (or delete) each other's files.
        const auto owner = QFileInfo(QDir::homePath()).ownerId();
        path = QDir::temp().filePath(QStringLiteral("pagora-%1").arg(owner));
    }
    QDir().mkpath(path);
    return path;
}

void TemporaryFiles::setFolder(const QString &folder)
{
    overridden() = folder;
}

} // namespace pagora::shell
