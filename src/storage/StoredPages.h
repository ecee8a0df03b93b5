#pragma once

#include "records/BookDownloadInfo.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace pagora::storage {

class RecordStore;

// A book's stored page images ("ebook-images" + token, key token + "-image-" + page) and the record
// of which of them are stored ("book-download-info-" + token in "ebooks"). The one way to change
// that record: the reader's page-by-page updates and the whole-book download both go through here,
// and every step runs on the store's single worker, so two writers never overwrite each other's
// pages. A page is named in the record only after its image write has succeeded (both files are
// written through to the disk), so the record never lists a page whose image is missing.
class StoredPages
{
public:
    explicit StoredPages(RecordStore *store);

    // Writes the page image, then names the page in the record. The record after the step;
    // nullopt when the image or the record could not be written (the record is then unchanged).
    QFuture<std::optional<records::BookDownloadInfo>> storePage(const QString &bookToken, int page,
                                                                const QByteArray &image, int pagesCount);
    // A batch: every image in one transaction, then the record updated once with all of them, in
    // one worker step. nullopt when the images could not be written (none is then counted).
    QFuture<std::optional<records::BookDownloadInfo>> storePages(const QString &bookToken,
                                                                 const QList<QPair<int, QByteArray>> &pages,
                                                                 int pagesCount);
    // The pages whose image is stored, ascending.
    QFuture<QList<int>> pagesPresent(const QString &bookToken);
    // Names pages whose images are already stored; a page without a stored image is left out.
    // pagesCount is used when the book has no record yet. The record after the step.
    QFuture<std::optional<records::BookDownloadInfo>> markStored(const QString &bookToken, const QList<int> &pages,
                                                                 int pagesCount);
    // The record, without pages whose image is missing (those are dropped from the stored record
    // as well); nullopt when there is none.
    QFuture<std::optional<records::BookDownloadInfo>> read(const QString &bookToken);

    static QString recordKey(const QString &bookToken) { return QStringLiteral("book-download-info-") + bookToken; }
    static QString imagesCollection(const QString &bookToken) { return QStringLiteral("ebook-images") + bookToken; }
    static QString imageKey(const QString &bookToken, int page)
    {
        return bookToken + QStringLiteral("-image-") + QString::number(page);
    }
    static QString recordCollection() { return QStringLiteral("ebooks"); }

private:
    QPointer<RecordStore> m_store;
};

} // namespace pagora::storage
