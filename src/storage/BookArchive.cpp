/*
 * Reads page images out of a zip archive and hands them to a callback one at a time. readFile()
 * and readBytes() differ only in how they open the archive; both then run readArchive(), which
 * first checks every entry's declared data and afterwards inflates the wanted pages. A refusal in
 * the first pass therefore comes before the callback has received anything, while a stop in the
 * second leaves earlier pages delivered and listed in the outcome. Reading is synchronous, and the
 * callback runs on the calling thread.
 */
#include "storage/BookArchive.h"

#include "core/archive/ArchiveEntryName.h"
#include "storage/StoreLogging.h"

#include <QFile>

#include <zip.h>

namespace pagora::storage {

namespace {

using Status = ArchiveOutcome::Status;

// Takes a partly filled outcome where there is one, so that delivered pages and skipped names
// survive the failure; without it both lists are empty.
ArchiveOutcome failed(Status status, const QString &message, ArchiveOutcome outcome = {})
{
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

// What the first pass passes on to the second: the position in the archive, the page number and
// the declared size, which then caps the inflating.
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

ArchiveOutcome readArchive(zip_t *archive, int pagesCount, const QSet<int> &skip, const ArchiveLimits &limits,
                           const std::atomic_bool *cancel, const BookArchive::PageSink &sink)
{
    ArchiveOutcome outcome;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return failed(Status::Unreadable, BookArchive::unreadableMessage());
    if (count > limits.maxEntries)
        return failed(Status::TooLarge, BookArchive::tooLargeMessage());

    // First what the archive says of itself: names, methods and sizes, before inflating a byte.
    QList<PageEntry> entries;
    // The first entry for a page wins. If two names both resolve to page 7, the later one goes to
    // the skipped list and its size is not counted.
    QSet<int> seen;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // libzip marks in st.valid which members it filled in, so each one is tested there before
        // its value is used.
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return failed(Status::Unreadable, BookArchive::unreadableMessage());
        const QString name = QString::fromUtf8(st.name);
        const std::optional<int> page = core::pageOfArchiveEntry(name, pagesCount);
        if (!page || seen.contains(*page)) {
            qCInfo(lcPgStore).noquote() << "archive entry skipped:" << name.left(80);
            outcome.skipped.append(name);
            continue;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return failed(Status::Refused, BookArchive::refusedMessage());
        if (!(st.valid & ZIP_STAT_COMP_METHOD)
            || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE))
            return failed(Status::Refused, BookArchive::refusedMessage());
        // Compared as unsigned before the cast below, so a huge declared size cannot turn negative
        // and slip under the limit.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(limits.maxEntryBytes))
            return failed(Status::TooLarge, BookArchive::tooLargeMessage());
        // Pages the caller wants skipped count here too, since the skip set is only consulted in
        // the second pass.
        declared += qint64(st.size);
        if (declared > limits.maxTotalBytes)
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
        // A null cancel pointer means the reading cannot be cancelled. A page already being
        // inflated is finished first.
        if (cancel && cancel->load())
            return failed(Status::Cancelled, QString(), outcome);
        // Skipped pages do not appear in outcome.pages, so a run in which every page is skipped
        // ends Ok with an empty list.
        if (skip.contains(entry.page))
            continue;
        zip_file_t *file = zip_fopen_index(archive, entry.index, 0);
        if (!file)
            return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);
        QByteArray bytes;
        // Bounded, because the first pass refused any size above maxEntryBytes.
        bytes.reserve(qsizetype(entry.size));
        bool bad = false;
        bool tooLarge = false;
        // Reads until libzip reports the end instead of stopping at the declared size, which is
        // how surplus data is noticed. A page of 100000 bytes arrives as 65536, then 34464, then
        // 0.
        for (;;) {
            const zip_int64_t got = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
            if (got < 0) {
                bad = true;
                break;
            }
            if (got == 0)
                break;
            // Tested before appending, so the buffer never grows past the declared size or the
            // limits.
            if (bytes.size() + got > qint64(entry.size) || bytes.size() + got > limits.maxEntryBytes
                || total + bytes.size() + got > limits.maxTotalBytes) {
                tooLarge = true;
                break;
            }
            bytes.append(chunk.constData(), qsizetype(got));
        }
        // The loop leaves through flags rather than returns, so the entry is closed here on every
        // path.
        zip_fclose(file);
        if (tooLarge)
            return failed(Status::TooLarge, BookArchive::tooLargeMessage(), outcome);
        // Also catches an entry that ends early, with fewer bytes than declared.
        if (bad || bytes.size() != qint64(entry.size))
            return failed(Status::Unreadable, BookArchive::unreadableMessage(), outcome);
        total += bytes.size();
        // The page is listed only after the sink has accepted it; a page whose write failed is not
        // in outcome.pages.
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
                                     const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink)
{
    int error = 0;
    ArchivePtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        qCWarning(lcPgStore) << "archive could not be opened, libzip error" << error;
        return failed(Status::Unreadable, unreadableMessage());
    }
    return readArchive(archive.get(), pagesCount, skip, limits, cancel, sink);
}

ArchiveOutcome BookArchive::readBytes(const QByteArray &bytes, int pagesCount, const QSet<int> &skip,
                                      const ArchiveLimits &limits, const std::atomic_bool *cancel, const PageSink &sink)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is used in place, so the bytes must stay alive
    // until the archive is closed, which happens when this function returns.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return failed(Status::Unreadable, unreadableMessage());
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // An opened archive owns the source and releases it on closing; after a failed open it is
        // still ours to free.
        zip_source_free(source);
        return failed(Status::Unreadable, unreadableMessage());
    }
    return readArchive(archive.get(), pagesCount, skip, limits, cancel, sink);
}

} // namespace pagora::storage
