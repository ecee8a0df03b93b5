/*
 * Limits what the process creates to its owner, through the Unix file mask and explicit folder
 * permissions.
 */
#include "shell/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace pagora::shell {

void PrivateFiles::restrictNewFiles()
{
#ifdef Q_OS_UNIX
    ::umask(S_IRWXG | S_IRWXO);
#endif
}

bool PrivateFiles::makePrivateFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Needed because mkpath() also succeeds for an existing folder, whose mode the file mask
    // cannot change.
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                             | QFileDevice::ExeOwner);
}

} // namespace pagora::shell
