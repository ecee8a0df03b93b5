#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace pagora::storage {

// Limits that keep a hostile or broken archive from filling the disk or the memory.
struct ArchiveLimits
{
    qint64 maxEntries = 20000;
    qint64 maxEntryBytes = 64LL * 1024 * 1024;
    qint64 maxTotalBytes = 4LL * 1024 * 1024 * 1024;
};

// What reading a book's archive came to.
struct ArchiveOutcome
{
    enum class Status { Ok, Cancelled, Unreadable, TooLarge, Refused, WriteFailed };
    Status status = Status::Ok;
    // For the user when not Ok.
    QString message;
    // Pages handed over, in archive order.
    QList<int> pages;
    // Entry names that held no page (folders, names that are not a page number in range, repeats).
    QStringList skipped;

    bool ok() const { return status == Status::Ok; }
};

// Reads the page images of a book's zip archive with libzip. An entry becomes a page only when
// its name is a page number of the book (core::pageOfArchiveEntry); encrypted entries and
// methods other than store and deflate are refused, and the limits are checked against both
// what the archive declares and what actually comes out while inflating.
class BookArchive
{
public:
    // Receives one page's bytes; false stops the reading (a write failed).
    using PageSink = std::function<bool(int page, const QByteArray &bytes)>;

    // Reads the archive file; pages in `skip` are not inflated. `cancel` is checked between
    // entries.
    static ArchiveOutcome readFile(const QString &path, int pagesCount, const QSet<int> &skip,
                                   const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink);
    // The same over bytes in memory.
    static ArchiveOutcome readBytes(const QByteArray &bytes, int pagesCount, const QSet<int> &skip,
                                    const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink);

    static QString unreadableMessage();
    static QString tooLargeMessage();
    static QString refusedMessage();
};

} // namespace pagora::storage
