#pragma once

#include <QString>

namespace pagora::storage {

// Reads a collection's write-ahead log ("-wal" beside the database) the way SQLite replays it,
// to tell whether replaying would drop committed transactions. SQLite itself stops at the first
// frame whose checksum does not hold and opens without a word, so a log damaged in its middle
// would silently take every later commit with it (a whole library, say).
class WriteAheadLog
{
public:
    // True when the log holds committed frames that SQLite will not replay: its header is
    // broken while frames follow, or a frame of the log's current run fails its checksum and a
    // later frame of the same run ends a transaction. A log cut off in the middle of its last
    // transaction (a kill, a power cut) is not damage: that transaction was never complete.
    static bool losesCommits(const QString &walPath);
};

} // namespace pagora::storage
