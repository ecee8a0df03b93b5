#pragma once

#include <QString>

namespace pagora::shell {

// The client's data (settings with phone, e-mail and address; the record store; downloaded books)
// is the user's alone: folders it makes are owner-only (0700), files owner-readable only (0600).
class PrivateFiles
{
public:
    // From now on everything this process creates is owner-only (the process file mask, on the
    // platforms that have one). Run once at start-up, before any file is made.
    static void restrictNewFiles();

    // Makes `folder` (and missing parents) and limits it to its owner, also when an earlier run
    // left it open to others. False when it cannot be made.
    static bool makePrivateFolder(const QString &folder);
};

} // namespace pagora::shell
