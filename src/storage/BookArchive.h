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
// A page costs at most maxEntryBytes unpacked, so a book can never cost more than its page count
// times that, whatever its archive declares.
struct ArchiveLimits
{
    // Entries examined; those past it are skipped unread, the pages among the first ones stored.
    qint64 maxEntries = 20000;
    // A real page image (WebP or JPEG of a printed page) weighs well under this.
    qint64 maxEntryBytes = 8LL * 1024 * 1024;
    qint64 maxTotalBytes = 4LL * 1024 * 1024 * 1024;
    // Page images are compressed already: deflate hardly shrinks them. An entry that unpacks to
    // more than maxRatio times its packed size is no page (a run of zeros, say), once it is past
    // ratioFloorBytes (small entries cost little whatever their ratio).
    qint64 maxRatio = 10;
    qint64 ratioFloorBytes = 1024 * 1024;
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
    // Entry names that held no page (folders, links, names that are not a page number in range,
    // repeats), the first kMaxSkippedNames of them; skippedCount counts them all.
    QStringList skipped;
    qint64 skippedCount = 0;
    static constexpr int kMaxSkippedNames = 100;

    bool ok() const { return status == Status::Ok; }
};

// Reads the page images of a book's zip archive with libzip. An entry becomes a page only when
// its name is a page number of the book (core::pageOfArchiveEntry) and it is a plain file (links
// and other special entries are skipped: a link's "content" is its target's name); encrypted
// entries and methods other than store and deflate are refused, and the limits are checked
// against both what the archive declares and what actually comes out while inflating. A page
// that the check refuses makes the archive unreadable.
class BookArchive
{
public:
    // Receives one page's bytes; false stops the reading (a write failed).
    using PageSink = std::function<bool(int page, const QByteArray &bytes)>;
    // Whether a page's bytes are a page image at all (empty: every page is).
    using PageCheck = std::function<bool(const QByteArray &bytes)>;

    // Reads the archive file; pages in `skip` are not inflated. `cancel` is checked between
    // entries.
    static ArchiveOutcome readFile(const QString &path, int pagesCount, const QSet<int> &skip,
                                   const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink,
                                   const PageCheck &check = {});
    // The same over bytes in memory.
    static ArchiveOutcome readBytes(const QByteArray &bytes, int pagesCount, const QSet<int> &skip,
                                    const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink,
                                    const PageCheck &check = {});

    static QString unreadableMessage();
    static QString tooLargeMessage();
    static QString refusedMessage();
};

} // namespace pagora::storage
