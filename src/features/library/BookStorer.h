#pragma once

#include "net/CancelToken.h"
#include "records/LibraryBookModel.h"
#include "storage/BookArchive.h"
#include "storage/RecordStore.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

namespace pagora::library {

class LibraryBookListModel;

// Stores whole books for reading offline: fetches a book's archive into the data folder,
// unpacks its pages to page files, and moves them in batches into the book's image collection,
// recording each batch. Each book has its own cancel flag, so pausing one never stops another.
// File and archive work runs on the worker pool; this object only steps the jobs on the GUI
// thread and keeps each book's storing state in the library model.
class BookStorer : public QObject
{
    Q_OBJECT

public:
    // Pages written per transaction.
    static constexpr int kBatchSize = 16;
    // ... and at most about this many bytes of them.
    static constexpr qint64 kBatchBytes = qint64(12) * 1024 * 1024;

    explicit BookStorer(LibraryBookListModel *books, QObject *parent = nullptr);
    ~BookStorer() override;

    // The folder of the archive and page files. The first time in a run that a folder is set,
    // what a client killed while storing left there is removed (page files, an archive cut off in
    // its download); a whole archive stays, to be unpacked when its book is stored again.
    void setDocumentsPath(const QString &path);
    QString documentsPath() const { return m_documentsPath; }
    void setLimits(const storage::ArchiveLimits &limits) { m_limits = limits; }
    void setBatchSize(int pages) { m_batchSize = qMax(1, pages); }
    void setRecordStore(storage::RecordStore *store) { m_store = store; }

    // Starts (or resumes) storing the book. A book already being stored is left alone; one whose
    // paused job is still winding down starts again once it has.
    void initDownload(const records::LibraryBookModel &book);
    // Stops storing the book: an archive download is cancelled, unpacking stops between entries,
    // moving pages stops after the current batch; the archive and page files are then removed.
    void pauseDownload(const QString &bookToken);
    // A job of the book is running or winding down.
    bool isBusy(const QString &bookToken) const { return m_jobs.contains(bookToken); }

    // D + "/book" + token and D + "/bookPage" + token + "-" + n, with the token made safe for a
    // file name.
    QString archivePath(const QString &bookToken) const;
    QString pagePath(const QString &bookToken, int page) const;
    static QString fileToken(const QString &bookToken);

    static QString downloadFailedMessage();
    static QString noSpaceMessage();

signals:
    // Storing the book stopped with a message for the user.
    void failed(const QString &bookToken, const QString &message);
    // Storing the book ended: every page stored, paused, or failed.
    void ended(const QString &bookToken);
    // A batch of pages was recorded.
    void progressed(const QString &bookToken);

private:
    struct Job
    {
        int id = 0;
        records::LibraryBookModel book;
        QString token;
        int pagesCount = 0;
        std::shared_ptr<std::atomic_bool> cancel;
        net::CancelToken request;
        // initDownload came while the paused job was still winding down.
        bool restart = false;
        // Shown when the job ends (the archive was damaged part way and only some pages came).
        QString closingMessage;
    };

    void start(const records::LibraryBookModel &book);
    void ensureOfflineRecords(const QString &bookToken);
    void fetchArchive(int id);
    void unpack(int id);
    using PageImages = QList<QPair<int, QByteArray>>;
    // Moves pages[from …] batch by batch; `read` is the batch at `from` already being read (the
    // next batch's files are read while the current one is committed).
    void move(int id, QList<int> pages, int from, QFuture<PageImages> read = {});
    QFuture<PageImages> readBatch(const QString &token, const QList<int> &pages, int from) const;
    // Ends the job: flags cleared, files removed, `message` shown when not empty.
    void finish(int id, const QString &message);
    Job *job(int id);
    void setIsDownloading(const QString &bookToken, bool value);
    storage::RecordStore *store() const;
    static bool isOnline();

    QPointer<LibraryBookListModel> m_books;
    QPointer<storage::RecordStore> m_store;
    QString m_documentsPath;
    // The removal of the folder's leftovers; storing waits for it.
    QFuture<void> m_leftoversGone;
    storage::ArchiveLimits m_limits;
    int m_batchSize = kBatchSize;
    QHash<QString, Job> m_jobs;
    int m_nextId = 1;
};

} // namespace pagora::library
