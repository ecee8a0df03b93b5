/*
 * Reads a book's page images out of a zip archive, from a path or from bytes in memory, and hands
 * them one by one to a caller's sink. Both entry points only open the archive; readArchive does
 * the work in two passes. The first judges entries by their declared name, kind, method and size,
 * and the second inflates the accepted ones and holds each to its declaration. A failure in the
 * first pass therefore reaches the caller before the sink has been called, while one in the second
 * may follow pages already delivered.
 */
#include "storage/BookArchive.h"

#include "core/archive/ArchiveEntryName.h"
#include "storage/StoreLogging.h"

#include <QFile>

#include <algorithm>

#include <zip.h>

namespace pagora::storage {

namespace {

using Status = ArchiveOutcome::Status;

// The outcome passed in keeps its page list and skip counts. First-pass failures leave it out and
// so report none; second-pass failures pass it on, so the caller can tell which pages the sink
// already took.
ArchiveOutcome failed(Status status, const QString &message, ArchiveOutcome outcome = {})
{
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

// An entry that passed the first pass. The size is the declared one, which the second pass uses
// both as a ceiling and as the exact length expected.
struct PageEntry
{
    zip_uint64_t index;
    int page;
    zip_uint64_t size;
};

// Closes without writing anything back (the archive is only read).
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// Counts each skipped entry, but stores and logs names only up to kMaxSkippedNames, so an archive
// full of foreign entries cannot flood the log. The count can thus exceed the number of names.
void skip(ArchiveOutcome &outcome, const QString &name)
{
    ++outcome.skippedCount;
    if (outcome.skipped.size() >= ArchiveOutcome::kMaxSkippedNames)
        return;
    qCInfo(lcPgStore).noquote() << "archive entry skipped:" << name.left(80);
    outcome.skipped.append(name);
}

// A plain file, as far as the archive says: entries made on a Unix system carry the file's type,
// and a link, a device or a folder there holds no page.
bool isPlainFile(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Entries from other systems have no Unix mode in their attributes, so there is no type to
    // test and they pass.
    if (system != ZIP_OPSYS_UNIX)
        return true;
    constexpr zip_uint32_t kTypeMask = 0170000;
    constexpr zip_uint32_t kRegular = 0100000;
    // The Unix mode sits in the upper 16 bits. Mode 0100644 gives 0100000, a regular file; 0120777
    // gives 0120000, a link, which is turned down; a bare 0644 gives 0.
    const zip_uint32_t type = (attributes >> 16) & kTypeMask;
    // No type at all: written by a tool that keeps only permissions.
    return type == 0 || type == kRegular;
}

ArchiveOutcome readArchive(zip_t *archive, int pagesCount, const QSet<int> &skipPages, const ArchiveLimits &limits,
                           const std::atomic_bool *cancel, const BookArchive::PageSink &sink,
                           const BookArchive::PageCheck &check)
{
    ArchiveOutcome outcome;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Widened to 64 bits before multiplying, since pages times bytes can exceed an int. With 300
    // pages of at most 10 MB the product is 3000 MB, and the smaller of that and maxTotalBytes
    // applies.
    if (count < 0)
        return failed(Status::Unreadable, BookArchive::unreadableMessage());
    // However large the archive says it is, a book costs at most its pages.
    const qint64 maxTotal = std::min(limits.maxTotalBytes, qint64(pagesCount) * limits.maxEntryBytes);
    // Entries past the cap are not even looked at; the pages among the first ones still count.
    const zip_int64_t examined = std::min<zip_int64_t>(count, limits.maxEntries);
    // Starts at the entries past the cap, and skip() adds to it: 12 entries with a cap of 10 start
    // at 2.
    outcome.skippedCount = count - examined;
    if (count > examined)
        qCInfo(lcPgStore) << "archive has" << count << "entries;" << count - examined << "past the cap skipped";

    // First what the archive says of itself: names, kinds, methods and sizes, before inflating a byte.
    QList<PageEntry> entries;
    QSet<int> seen;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < examined; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return failed(Status::Unreadable, BookArchive::unreadableMessage());
        const QString name = QString::fromUtf8(st.name);
        const std::optional<int> page = core::pageOfArchiveEntry(name, pagesCount);
        // The first acceptable entry for a page wins and later duplicates are skipped. A page is
        // marked as seen only after passing every test, so a link named like a page does not block
        // a plain file that follows it.
        if (!page || seen.contains(*page) || !isPlainFile(archive, zip_uint64_t(i))) {
            skip(outcome, name);
            continue;
        }
        // From here on a failed test ends the whole read instead of skipping the entry, because
        // the entry does claim to be a page.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return failed(Status::Refused, BookArchive::refusedMessage());
        if (!(st.valid & ZIP_STAT_COMP_METHOD)
            || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE))
            return failed(Status::Refused, BookArchive::refusedMessage());
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(limits.maxEntryBytes))
            return failed(Status::TooLarge, BookArchive::tooLargeMessage());
        // Above the floor, the declared size may be at most maxRatio times the packed size. With a
        // ratio of 100, an entry packed into 10,000 bytes may declare up to 1,000,000.
        if (st.size > zip_uint64_t(limits.ratioFloorBytes)
            && (!(st.valid & ZIP_STAT_COMP_SIZE) || st.size > st.comp_size * zip_uint64_t(limits.maxRatio)))
            return failed(Status::TooLarge, BookArchive::tooLargeMessage());
        declared += qint64(st.size);
        if (declared > maxTotal)
            return failed(Status::TooLarge, BookArchive::tooLargeMessage());
        seen.insert(*page);
        entries.append({zip_uint64_t(i), *page, st.size});
    }

    // An archive without a single page of the book (an empty file is read as an empty archive)
    // is of no use, whatever else it holds.
    if (entries.isEmpty())
        return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);

    // Then the pages, never taking more bytes than declared or allowed.
    qint64 total = 0;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (const PageEntry &entry : std::as_const(entries)) {
        // Looked at once per entry, so a page already being read is still finished and delivered.
        // A null pointer means the read cannot be cancelled.
        if (cancel && cancel->load())
            return failed(Status::Cancelled, QString(), outcome);
        // Pages to skip have still passed the first pass and count towards the declared total, but
        // they are neither inflated nor listed in outcome.pages.
        if (skipPages.contains(entry.page))
            continue;
        zip_file_t *file = zip_fopen_index(archive, entry.index, 0);
        if (!file)
            return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);
        QByteArray bytes;
        bytes.reserve(qsizetype(entry.size));
        bool bad = false;
        bool tooLarge = false;
        // Reads until zip_fread returns 0 rather than stopping at the declared size, which is how
        // surplus data is noticed. An entry declaring 100,000 bytes needs at least two reads, and
        // one byte more makes it too large.
        for (;;) {
            const zip_int64_t got = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
            if (got < 0) {
                bad = true;
                break;
            }
            if (got == 0)
                break;
            if (bytes.size() + got > qint64(entry.size) || bytes.size() + got > limits.maxEntryBytes
                || total + bytes.size() + got > maxTotal) {
                tooLarge = true;
                break;
            }
            bytes.append(chunk.constData(), qsizetype(got));
        }
        // Closed before the results are judged, so that every return below leaves no entry open.
        zip_fclose(file);
        if (tooLarge)
            return failed(Status::TooLarge, BookArchive::tooLargeMessage(), outcome);
        // Fewer bytes than declared means a truncated page, which must not reach the sink.
        if (bad || bytes.size() != qint64(entry.size))
            return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);
        if (check && !check(bytes)) {
            qCWarning(lcPgStore) << "archive entry for page" << entry.page << "is not a page image";
            return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);
        }
        total += bytes.size();
        // A page is listed only after the sink accepted it. Pages arrive in archive order, which
        // need not be page order.
        if (!sink(entry.page, bytes))
            return failed(Status::WriteFailed, QString(), outcome);
        outcome.pages.append(entry.page);
    }
    return outcome;
}

} // namespace

QString BookArchive::unreadableMessage()
{
    return QStringLiteral("فایل کتاب خراب است؛ دوباره دریافت کنید");
}

QString BookArchive::tooLargeMessage()
{
    return QStringLiteral("فایل کتاب بیش از اندازه مجاز است");
}

QString BookArchive::refusedMessage()
{
    return QStringLiteral("فایل کتاب قابل خواندن نیست");
}

ArchiveOutcome BookArchive::readFile(const QString &path, int pagesCount, const QSet<int> &skip,
                                     const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink,
                                     const PageCheck &check)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip run stricter consistency checks on opening and refuse an archive
    // that fails them. encodeName turns the path into the bytes the local file system expects.
    ArchivePtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        qCWarning(lcPgStore) << "archive could not be opened, libzip error" << error;
        return failed(Status::Unreadable, unreadableMessage());
    }
    return readArchive(archive.get(), pagesCount, skip, limits, cancel, sink, check);
}

ArchiveOutcome BookArchive::readBytes(const QByteArray &bytes, int pagesCount, const QSet<int> &skip,
                                      const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink,
                                      const PageCheck &check)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must stay
    // unchanged until the archive is discarded on return.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return failed(Status::Unreadable, unreadableMessage());
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // zip_open_from_source takes over the source only when it succeeds. After a failure it
        // must be freed here; after a success, discarding the archive releases it, and freeing it
        // again would be a double free.
        zip_source_free(source);
        return failed(Status::Unreadable, unreadableMessage());
    }
    return readArchive(archive.get(), pagesCount, skip, limits, cancel, sink, check);
}

} // namespace pagora::storage
