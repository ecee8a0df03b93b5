#pragma once

#include <QString>

namespace pagora::shell {

// The one folder of the client's temporary files, inside the system's temporary folder. Every
// temporary file the client makes goes here, so "delete all stored books" can remove exactly what
// the client made there and nothing else.
class TemporaryFiles
{
public:
    // "<system temp>/pagora-<owner id of the home folder>"; made on first use.
    static QString folder();
    // Tests: use another folder ("" restores the default).
    static void setFolder(const QString &folder);
};

} // namespace pagora::shell
