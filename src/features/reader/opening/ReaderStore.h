#pragma once

#include "records/AnnotaionModel.h"
#include "records/EbookModel.h"
#include "storage/RecordStore.h"
#include "storage/StagedEbookRecord.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace pagora::reader {

// What the reader keeps of a book between openings. Every call runs on the worker pool and
// finishes there; callers continue with .then(context, ...). A read that fails counts as absent,
// a write that fails reports false.
struct StoredDownloadInfo
{
    QList<int> dones;
    int pagesCount = 0;
    double downloadProgress = 0;
};

class ReaderStore
{
public:
    static ReaderStore *instance();

    // The application's record store (set at start-up); without one, a store of our own is opened
    // in the application data folder on first use.
    void setRecordStore(storage::RecordStore *store);
    // Tests: a store of our own in the given folder.
    void openAt(const QString &folder);
    // Tests: finishes queued work and forgets a store of our own.
    void closeAll();

    QFuture<records::EbookModelPtr> ebook(const QString &bookToken);
    // The stored e-book in two steps: the book with the last page read and its neighbours
    // decoded (head()), the other pages left for remainingPages(). Read on the store's thread;
    // nullptr where ebook() would give none.
    using StagedEbook = std::shared_ptr<const storage::StagedEbookRecord>;
    QFuture<StagedEbook> stagedEbook(const QString &bookToken);
    // Decodes the pages a staged read left, on the worker pool: the store's own thread reads the
    // page images meanwhile. nullopt when one of them is damaged.
    QFuture<std::optional<QList<records::EbookPageModelPtr>>> remainingPages(StagedEbook record);
    // Tests: the decode of the remaining pages waits for the gate (nullopt: no wait).
    void holdRemainingPages(std::optional<QFuture<void>> gate) { m_remainingGate = std::move(gate); }
    QFuture<bool> putEbook(const QString &bookToken, records::EbookModelPtr ebook);

    QFuture<std::optional<int>> lastPage(const QString &bookToken);
    QFuture<bool> putLastPage(const QString &bookToken, int page);

    QFuture<std::optional<StoredDownloadInfo>> downloadInfo(const QString &bookToken);
    QFuture<bool> putDownloadInfo(const QString &bookToken, const StoredDownloadInfo &info);

    QFuture<std::optional<QList<records::AnnotaionModel>>> annotations(const QString &bookToken);
    QFuture<bool> putAnnotations(const QString &bookToken, const QList<records::AnnotaionModel> &annotations);

    QFuture<std::optional<QByteArray>> image(const QString &bookToken, int page);
    QFuture<bool> putImage(const QString &bookToken, int page, const QByteArray &bytes);

    // The record store in use (opened on first use when none was given).
    storage::RecordStore *records() { return recordStore(); }

    // Every key of a collection, sorted.
    QFuture<QStringList> keys(const QString &collection);
    // Whether the named collection's file is open now.
    bool isCollectionOpen(const QString &name);
    // Closes "ebooks" and the book's image collection when open.
    QFuture<void> close(const QString &bookToken);

    static QString ebookKey(const QString &bookToken) { return QStringLiteral("ebook-") + bookToken; }
    static QString lastPageKey(const QString &bookToken) { return QStringLiteral("last-page-") + bookToken; }
    static QString downloadInfoKey(const QString &bookToken)
    {
        return QStringLiteral("book-download-info-") + bookToken;
    }
    static QString annotationsKey(const QString &bookToken) { return QStringLiteral("allAnnotations-") + bookToken; }
    static QString imagesCollection(const QString &bookToken) { return QStringLiteral("ebook-images") + bookToken; }
    static QString imageKey(const QString &bookToken, int page)
    {
        return bookToken + QStringLiteral("-image-") + QString::number(page);
    }
    static QString ebooksCollection() { return QStringLiteral("ebooks"); }

private:
    storage::RecordStore *recordStore();

    // Guarded: the registry's store may go away before this process-wide helper does.
    QPointer<storage::RecordStore> m_store;
    storage::RecordStore *m_own = nullptr;
    std::optional<QFuture<void>> m_remainingGate;
};

} // namespace pagora::reader
