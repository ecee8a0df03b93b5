/*
 * Stores a book for offline reading: its archive is fetched, unpacked into page files, and moved
 * in batches into the record store. Each book token has at most one job in m_jobs, which passes
 * from start() through fetchArchive(), unless the archive is already there, to unpack(), then
 * move() once per batch, and finish(). File work runs on worker threads, and each continuation
 * looks its job up again by id before going on. A pause only sets the shared cancel flag and
 * cancels the request; the next step that sees the flag calls finish(), which deletes the files
 * before the job goes.
 */
#include "features/library/BookStorer.h"

#include "core/LastingContext.h"
#include "core/WhenAlive.h"
#include "features/library/LibraryBookListModel.h"
#include "features/library/LibraryController.h"
#include "features/library/LibraryRepositoryImp.h"
#include "features/library/PageImageCheck.h"
#include "net/Console.h"
#include "net/ProgressStream.h"
#include "shell/AccountController.h"
#include "shell/ConnectionController.h"
#include "shell/ServiceRegistry.h"
#include "storage/RecordStore.h"
#include "storage/StoredPages.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QLoggingCategory>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

Q_LOGGING_CATEGORY(lcBookStorer, "pagora.library.store")

namespace pagora::library {

using records::BookDownloadInfo;
using records::LibraryBookModel;

namespace {

const QString kEbooks = QStringLiteral("ebooks");

// Returns true only when the whole page reached the file. close() flushes what is still buffered,
// so a full disk may show only there; the error is therefore read after it, besides the count of
// bytes accepted by write().
bool writePageFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

// Page files and cut-off downloads of any book: "bookPage" + token + "-" + n, "book" + token + ".part".
void removeLeftovers(const QString &folder)
{
    QDir dir(folder);
    // A finished archive such as "book12" matches neither pattern, so it stays and a later start
    // can unpack it without a new fetch.
    const QStringList files = dir.entryList({QStringLiteral("bookPage*"), QStringLiteral("book*.part")},
                                            QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &file : files) {
        if (!dir.remove(file))
            qCWarning(lcBookStorer) << "a file left by an earlier storing could not be removed";
    }
    if (!files.isEmpty())
        qCInfo(lcBookStorer) << files.size() << "files left by an earlier storing removed";
}

// Runs at the end of a storing however far it came, so some of these files may never have been
// written; a missing file is no error here.
void removeFiles(const QString &archive, const QStringList &pages)
{
    QFile::remove(archive);
    QFile::remove(archive + QStringLiteral(".part"));
    for (const QString &page : pages) {
        if (QFile::exists(page))
            QFile::remove(page);
    }
}

} // namespace

BookStorer::BookStorer(LibraryBookListModel *books, QObject *parent)
    : QObject(parent)
    , m_books(books)
{
}

BookStorer::~BookStorer()
{
    // Workers may outlast the storer. The flag is held by shared pointer, so an unpacking under
    // way can still read it after the jobs are gone, and sees that it must stop.
    for (Job &j : m_jobs) {
        j.cancel->store(true);
        j.request.cancel();
    }
}

// Without an account controller or a connection state the answer is true, so a failed fetch is
// then reported as a failed download and not as being offline.
bool BookStorer::isOnline()
{
    auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
    return !account || !account->connectionStat() || account->connectionStat()->isConnected();
}

void BookStorer::setDocumentsPath(const QString &path)
{
    m_documentsPath = path;
    // Once per folder and run: later in the run the files there belong to storings under way.
    // Every storer of the folder waits for that one removal, not only the first to ask for it.
    static QHash<QString, QFuture<void>> cleaned;
    if (path.isEmpty())
        return;
    // The absolute path is the key, so a relative and an absolute spelling of one folder can share
    // one removal.
    const QString folder = QDir(path).absolutePath();
    auto it = cleaned.find(folder);
    if (it == cleaned.end())
        it = cleaned.insert(folder, QtConcurrent::run([folder] { removeLeftovers(folder); }));
    m_leftoversGone = *it;
}

QString BookStorer::downloadFailedMessage()
{
    return QStringLiteral("دریافت فایل کتاب ناموفق بود");
}

QString BookStorer::noSpaceMessage()
{
    return QStringLiteral("فضای کافی برای ذخیره کتاب وجود ندارد");
}

// Percent-encodes the token and turns each "%" into "_". The dot and the tilde are named
// explicitly because percent-encoding would otherwise leave them as they are. For example "a/b.c"
// becomes "a%2Fb%2Ec" and then "a_2Fb_2Ec", which holds no path separator.
QString BookStorer::fileToken(const QString &bookToken)
{
    // Tokens come from the service: nothing but plain characters may reach a file name.
    return QString::fromLatin1(QUrl::toPercentEncoding(bookToken, QByteArray(), QByteArray(".~")))
        .replace(QLatin1Char('%'), QLatin1Char('_'));
}

QString BookStorer::archivePath(const QString &bookToken) const
{
    return m_documentsPath + QStringLiteral("/book") + fileToken(bookToken);
}

QString BookStorer::pagePath(const QString &bookToken, int page) const
{
    return m_documentsPath + QStringLiteral("/bookPage") + fileToken(bookToken) + QLatin1Char('-')
        + QString::number(page);
}

// A store set on this object goes before the registered one. The result can be null, so callers
// check it.
storage::RecordStore *BookStorer::store() const
{
    if (m_store)
        return m_store;
    return shell::ServiceRegistry::instance()->find<storage::RecordStore>();
}

// Jobs are keyed by token but looked up here by id, which is new for each start: a late callback
// of an earlier storing finds nothing instead of the newer job of the same book. The pointer
// refers into m_jobs, so it must be looked up again after the map may have changed, as in each
// continuation.
BookStorer::Job *BookStorer::job(int id)
{
    for (Job &j : m_jobs) {
        if (j.id == id)
            return &j;
    }
    return nullptr;
}

// Both flags move together and the download progress goes back to zero, whether a storing begins
// or is paused. The progress of pages already stored is left alone.
void BookStorer::setIsDownloading(const QString &bookToken, bool value)
{
    if (!m_books)
        return;
    DownloadModel &m = m_books->download(bookToken);
    m.isDownloading = value;
    m.apiIsDownloading = value;
    m.apiDownloadProgress = 0.0;
    m_books->changed(bookToken);
}

void BookStorer::initDownload(const LibraryBookModel &book)
{
    const QString token = book.bookToken();
    if (token.isEmpty() || book.bookPagesCount() <= 0 || !m_books)
        return;
    // A book has one job at a time. A running job makes this call a no-op, while a cancelled one
    // is only marked for restart, because its files may still be in use or on their way out.
    auto it = m_jobs.find(token);
    if (it != m_jobs.end()) {
        if (it->cancel->load()) {
            // Paused but still winding down: start again once it has.
            it->restart = true;
            // The restart uses the record given last, and the row shows as downloading at once
            // although the old job has not ended yet.
            it->book = book;
            setIsDownloading(token, true);
        }
        return;
    }
    start(book);
}

void BookStorer::pauseDownload(const QString &bookToken)
{
    auto it = m_jobs.find(bookToken);
    if (it == m_jobs.end())
        return;
    // Clearing restart lets the latest wish win: pause, resume, pause ends paused. The job itself
    // stays in m_jobs until finish() has removed its files. The archive is among them, so a resume
    // after that fetches it again, but pages already in the store are not unpacked twice.
    it->restart = false;
    it->cancel->store(true);
    it->request.cancel();
    setIsDownloading(bookToken, false);
}

// Expects no job for this token in m_jobs, since insert() would replace it. initDownload() and the
// end of finish() both see to that.
void BookStorer::start(const LibraryBookModel &book)
{
    Job j;
    j.id = m_nextId++;
    j.book = book;
    j.token = book.bookToken();
    j.pagesCount = int(book.bookPagesCount());
    // Shared so that the copy put into m_jobs and the unpacking worker look at the same flag.
    j.cancel = std::make_shared<std::atomic_bool>(false);
    m_jobs.insert(j.token, j);
    const int id = j.id;
    const QString token = j.token;

    setIsDownloading(token, true);
    ensureOfflineRecords(token);

    const QString archive = archivePath(token);
    // The wait happens inside the worker, so the calling thread is not held up. The lambda is
    // mutable because waitForFinished() is not a const call.
    QFuture<void> leftoversGone = m_leftoversGone;
    const auto archiveThere = [archive, leftoversGone]() mutable {
        leftoversGone.waitForFinished();
        return QFile::exists(archive);
    };
    core::whenAlive(QtConcurrent::run(archiveThere), this, [this, id, token](bool exists) {
        Job *current = job(id);
        if (!current)
            return;
        // A pause may have come while the worker waited for the old files to go.
        if (current->cancel->load()) {
            finish(id, QString());
            return;
        }
        if (exists) {
            // A previous run fetched it already.
            DownloadModel &m = m_books->download(token);
            m.apiIsDownloading = false;
            m_books->changed(token);
            unpack(id);
        } else {
            fetchArchive(id);
        }
    });
}

// Fetches the book's record and its annotations next to the page storing, each only when the store
// lacks it. A pause does not stop these requests, and their answers are written even if the storer
// has gone, as long as the store is there. A failed request writes nothing, so the next start asks
// again.
void BookStorer::ensureOfflineRecords(const QString &bookToken)
{
    storage::RecordStore *recordStore = store();
    if (!recordStore)
        return;
    const QPointer<BookStorer> self(this);
    core::whenAlive(recordStore->get(kEbooks, QStringLiteral("ebook-") + bookToken), self, [recordStore, bookToken](QVariant stored) {
        // A value of the right type that holds a null pointer counts as missing and is fetched
        // again.
        if (stored.metaType() == QMetaType::fromType<records::EbookModelPtr>() && stored.value<records::EbookModelPtr>())
            return;
        net::consoleLine(QStringLiteral("getting ebook for book : ") + bookToken);
        QPointer<storage::RecordStore> guard(recordStore);
        LibraryRepositoryImp().getEBook(bookToken).then(core::lastingContext(),
                                                        [guard, bookToken](net::Result<records::EbookModelPtr> r) {
                                                            if (guard && r.isOk())
                                                                guard->put(kEbooks, QStringLiteral("ebook-") + bookToken,
                                                                           QVariant::fromValue(r.value()));
                                                        });
    });
    // Annotations are written only when the book has no local copy yet: a copy already there
    // may hold changes that have not reached the service.
    core::whenAlive(recordStore->get(kEbooks, QStringLiteral("allAnnotations-") + bookToken), self,
             [recordStore, bookToken](QVariant stored) {
                 // An empty list counts as a local copy too, since the reader may have deleted
                 // every annotation.
                 if (stored.typeId() == QMetaType::QVariantList)
                     return;
                 QPointer<storage::RecordStore> guard(recordStore);
                 LibraryRepositoryImp().getAllAnnotation(bookToken).then(
                     core::lastingContext(), [guard, bookToken](net::Result<QList<records::AnnotaionModel>> r) {
                         if (!guard || !r.isOk())
                             return;
                         net::consoleLine(QStringLiteral("read all pages annotations from API"));
                         QVariantList list;
                         for (const records::AnnotaionModel &a : r.value())
                             list.append(QVariant::fromValue(a));
                         // Written only if the reader has not made a copy meanwhile (checked
                         // and written in one step on the store's worker).
                         const QString key = QStringLiteral("allAnnotations-") + bookToken;
                         // The look-up above is old by the time the service answers, so presence
                         // is tested again here. Unless the key is absent the returned map stays
                         // empty and the copy made meanwhile is kept.
                         guard->edit(kEbooks, {key}, [key, list](const QHash<QString, storage::StoredValue> &now) {
                             QHash<QString, std::optional<QVariant>> write;
                             if (now.value(key).status() == storage::StoredValue::Status::Absent)
                                 write.insert(key, QVariant(list));
                             return write;
                         });
                     });
             });
}

void BookStorer::fetchArchive(int id)
{
    Job *current = job(id);
    if (!current)
        return;
    const QString token = current->token;
    // One progress object serves one request. It is deleted when the answer arrives, or with the
    // storer as its parent if that goes first.
    auto *progress = new net::ProgressStream(this);
    connect(progress, &net::ProgressStream::progress, this, [this, id, token](qint64 received, qint64 total) {
        Job *running = job(id);
        if (!running || running->cancel->load() || !m_books)
            return;
        DownloadModel &m = m_books->download(token);
        // A total that is unknown or zero gives 0.0, which avoids a division by zero.
        m.apiDownloadProgress = total > 0 ? double(received) / double(total) : 0.0;
        m_books->changed(token);
    });
    // The archive can be no larger than the book's pages may weigh, plus what zip adds to each.
    const qint64 pages = qMax(1, current->pagesCount);
    // The page count is 64-bit, so the products are too. For 200 pages the zip allowance is 200 *
    // 1024 + 65536 = 270336 bytes, added to the smaller of the total limit and 200 times the entry
    // limit. A count below one is taken as one page.
    const qint64 maxBytes = std::min(m_limits.maxTotalBytes, pages * m_limits.maxEntryBytes) + pages * 1024 + 65536;
    using Fetch = LibraryRepositoryImp::ArchiveFetch;
    core::whenAlive(LibraryRepositoryImp().download(token, archivePath(token), maxBytes, current->request, progress), this,
                    [this, id, token, progress](Fetch fetched) {
                        progress->deleteLater();
                        Job *running = job(id);
                        if (!running)
                            return;
                        DownloadModel &m = m_books->download(token);
                        m.apiIsDownloading = false;
                        m_books->changed(token);
                        // Tested before the result, because a request cancelled by a pause must
                        // end quietly and not be shown as a failed download.
                        if (running->cancel->load()) {
                            finish(id, QString());
                            return;
                        }
                        switch (fetched) {
                        case Fetch::stored:
                            unpack(id);
                            return;
                        case Fetch::notWritten:
                            finish(id, noSpaceMessage());
                            return;
                        case Fetch::tooLarge:
                            finish(id, storage::BookArchive::tooLargeMessage());
                            return;
                        case Fetch::failed:
                            break;
                        }
                        // The service could not be reached (the connection state learnt it from
                        // this very request): say so, rather than that the download failed.
                        finish(id, isOnline() ? downloadFailedMessage() : LibraryController::offlineMessage());
                    });
}

void BookStorer::unpack(int id)
{
    Job *current = job(id);
    storage::RecordStore *recordStore = store();
    // If the job is gone finish() returns at once, so the message matters only when the job exists
    // but there is no store.
    if (!current || !recordStore) {
        finish(id, downloadFailedMessage());
        return;
    }
    const QString token = current->token;
    const int pagesCount = current->pagesCount;
    const QString archive = archivePath(token);
    // The worker gets copies of the flag, the limits and the paths, so it never reads the job or
    // the storer from its own thread.
    const std::shared_ptr<std::atomic_bool> cancel = current->cancel;
    const storage::ArchiveLimits limits = m_limits;
    // The list holds a path for every page from 0 to pagesCount - 1, so a page number is also its
    // index in the write callback.
    QList<QString> pageFiles;
    for (int n = 0; n < pagesCount; ++n)
        pageFiles.append(pagePath(token, n));

    // Pages already stored are neither unpacked nor written again.
    core::whenAlive(storage::StoredPages(recordStore).pagesPresent(token), this,
             [=, this](QList<int> present) {
                 if (!job(id))
                     return;
                 const QSet<int> skip(present.cbegin(), present.cend());
                 // The worker's closure owns its copy of pageFiles; the write callback refers to
                 // that copy, which lives as long as readFile() runs.
                 auto outcome = QtConcurrent::run([=] {
                     return storage::BookArchive::readFile(archive, pagesCount, skip, limits, cancel.get(),
                                                           [&pageFiles](int page, const QByteArray &bytes) {
                                                               return writePageFile(pageFiles.at(page), bytes);
                                                           },
                                                           &PageImageCheck::isPageImage);
                 });
                 core::whenAlive(outcome, this, [=, this](storage::ArchiveOutcome result) {
                     Job *running = job(id);
                     if (!running)
                         return;
                     using Status = storage::ArchiveOutcome::Status;
                     // The flag is tested besides the status because a pause can come after the
                     // worker has finished but before this continuation runs.
                     if (result.status == Status::Cancelled || running->cancel->load()) {
                         finish(id, QString());
                         return;
                     }
                     if (result.status == Status::WriteFailed) {
                         finish(id, noSpaceMessage());
                         return;
                     }
                     if (!result.ok()) {
                         // A bad archive is not kept: the next try fetches a fresh one.
                         static_cast<void>(QtConcurrent::run([archive] { QFile::remove(archive); }));
                         // A damaged entry ends the unpacking, not the book: the pages that came
                         // out before it are stored, and the message follows once they are. The
                         // rest come when they are read online, or from the next try.
                         if (result.status != Status::Unreadable || result.pages.isEmpty()) {
                             finish(id, result.message);
                             return;
                         }
                         // With pages 0 to 2 unpacked and the next entry damaged, those three are
                         // stored first. move() then hands this message to finish() once it has
                         // passed the last page. Had no page come out, the branch above would have
                         // ended the job at once.
                         running->closingMessage = result.message;
                     }
                     // Skipped pages never pass through storePages(), so they are recorded as
                     // stored here.
                     if (!present.isEmpty())
                         storage::StoredPages(recordStore).markStored(token, present, pagesCount);
                     QList<int> pages = result.pages;
                     // Sorting makes the batches go into the store in page order, whatever order
                     // the archive gave. An empty list takes move() straight to finish().
                     std::sort(pages.begin(), pages.end());
                     move(id, pages, 0);
                 });
             });
}

// Reads the files of the next pages, at most m_batchSize of them, on a worker. The result can be
// shorter than asked for, so the caller must advance by the number of images returned. The paths
// are made here, before the worker starts, which keeps the storer out of the worker thread.
QFuture<BookStorer::PageImages> BookStorer::readBatch(const QString &token, const QList<int> &pages, int from) const
{
    const QList<int> batch = pages.mid(from, m_batchSize);
    QStringList files;
    for (int page : batch)
        files.append(pagePath(token, page));
    return QtConcurrent::run([batch, files] {
        PageImages images;
        images.reserve(batch.size());
        qint64 bytes = 0;
        // Heavy pages make a shorter batch: two batches are in memory at once (one committed,
        // the next read), so their weight, not their page count, bounds what storing costs.
        for (int i = 0; i < batch.size() && (images.isEmpty() || bytes < kBatchBytes); ++i) {
            QFile file(files.at(i));
            // One file that cannot be opened voids the whole batch; move() takes the empty result
            // as a failure. A good batch has at least one page, because the loop takes the first
            // page whatever its weight.
            if (!file.open(QIODevice::ReadOnly))
                return PageImages();
            images.append({batch.at(i), file.readAll()});
            bytes += images.constLast().second.size();
        }
        return images;
    });
}

// Commits one batch and then calls itself for the next, starting at index `from` of the list, not
// at that page number. `read` carries the batch already being read ahead.
void BookStorer::move(int id, QList<int> pages, int from, QFuture<PageImages> read)
{
    Job *current = job(id);
    storage::RecordStore *recordStore = store();
    if (!current)
        return;
    // A pause takes effect between batches: a commit under way is completed and counted, and the
    // next call stops here.
    if (current->cancel->load()) {
        finish(id, QString());
        return;
    }
    // Past the last page the closing message is empty unless the archive was damaged, so an
    // ordinary end reports nothing.
    if (from >= pages.size() || !recordStore) {
        finish(id, current->closingMessage);
        return;
    }
    const QString token = current->token;
    const int pagesCount = current->pagesCount;
    // The first call brings no read-ahead, so its batch is read now.
    if (!read.isValid())
        read = readBatch(token, pages, from);
    QPointer<storage::RecordStore> guard(recordStore);
    core::whenAlive(read, this, [=, this](PageImages images) {
        Job *running = job(id);
        if (!running)
            return;
        if (images.isEmpty() || !guard) {
            finish(id, noSpaceMessage());
            return;
        }
        // If heavy pages cut the first batch to 3 images, next is 0 + 3 = 3 and the read-ahead
        // starts there, so no page is skipped.
        const int next = from + int(images.size());
        // The next batch's files are read while this one is committed; a pause drops that read.
        QFuture<PageImages> ahead;
        if (next < pages.size() && !running->cancel->load())
            ahead = readBatch(token, pages, next);
        core::whenAlive(storage::StoredPages(guard).storePages(token, images, pagesCount), this,
                 [=, this](std::optional<BookDownloadInfo> info) {
                     if (!job(id))
                         return;
                     // No info means the batch was not stored. The job ends here, and the batches
                     // committed before it stay in the store.
                     if (!info) {
                         finish(id, noSpaceMessage());
                         return;
                     }
                     for (const auto &image : images)
                         net::consoleLine(QStringLiteral("Downloaded: ") + QString::number(image.first)
                                          + QStringLiteral(" token: ") + token);
                     if (m_books) {
                         DownloadModel &m = m_books->download(token);
                         m.info = *info;
                         m.downloadProgress = info->progressOrZero();
                         m.donePages.clear();
                         for (qint64 page : info->dones())
                             m.donePages.append(int(page));
                         m_books->changed(token);
                     }
                     // Sent after the model has the new figures, so a listener that reads them
                     // sees this batch included.
                     emit progressed(token);
                     move(id, pages, next, ahead);
                 });
    });
}

// Ends a job in two steps: it settles the model and the messages now, then removes the files on a
// worker and drops the job. An empty message stands for both success and a pause. Setting the
// cancel flag even after a success makes initDownload() in between ask for a restart, where it
// would otherwise ignore the call.
void BookStorer::finish(int id, const QString &message)
{
    Job *current = job(id);
    if (!current)
        return;
    const QString token = current->token;
    const bool restart = current->restart;
    // From here on a new start waits for the files to be gone.
    current->cancel->store(true);
    const QString archive = archivePath(token);
    QStringList pageFiles;
    for (int n = 0; n < current->pagesCount; ++n)
        pageFiles.append(pagePath(token, n));

    // With a restart already asked for, the row keeps showing as downloading instead of switching
    // off and on again.
    if (!restart && m_books) {
        DownloadModel &m = m_books->download(token);
        m.isDownloading = false;
        m.apiIsDownloading = false;
        m.apiDownloadProgress = 0.0;
        m_books->changed(token);
    }
    // Closing the image collection folds its log (a batch of pages each) into the file.
    if (storage::RecordStore *recordStore = store())
        recordStore->closeCollection(storage::StoredPages::imagesCollection(token));
    if (!message.isEmpty()) {
        qCInfo(lcBookStorer) << "storing a book stopped:" << message;
        emit failed(token, message);
    }
    // The job stays until its files are gone, so a new start never races their removal.
    core::whenAlive(QtConcurrent::run([archive, pageFiles] { removeFiles(archive, pageFiles); }), this,
             [this, id, token]() {
                 // A resume asked for while winding down may have come after finish() began.
                 const Job *ending = job(id);
                 // The flag is read afresh and not taken from the value above, so a pause or a
                 // resume made during the removal still counts.
                 const bool again = ending && ending->restart;
                 // The record is copied before remove(), which destroys the job that `ending`
                 // points to.
                 const LibraryBookModel book = ending ? ending->book : LibraryBookModel();
                 m_jobs.remove(token);
                 emit ended(token);
                 if (again)
                     start(book);
             });
}

} // namespace pagora::library
