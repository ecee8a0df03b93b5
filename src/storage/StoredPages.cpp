/*
 * Keeps a book's page images and the record of stored pages in step. Each public method passes one
 * job to the store's worker and returns its future. The writing jobs store or check images first
 * and only then call addPages(), which merges the page numbers into the record; read() goes the
 * other way and drops recorded pages that have no image. Without a store, the methods return a
 * ready empty result.
 */
#include "storage/StoredPages.h"

#include "records/EbookImages.h"
#include "storage/RecordStore.h"
#include "storage/StoreLogging.h"

#include <QSet>

namespace pagora::storage {

namespace {
using Info = std::optional<records::BookDownloadInfo>;

// The type check matters because QVariant::value() would turn a value of another type into a
// default record, which would look like a book with no pages.
std::optional<records::BookDownloadInfo> recordOf(const StoredValue &value)
{
    if (!value.found() || value.value().metaType() != QMetaType::fromType<records::BookDownloadInfo>())
        return std::nullopt;
    return value.value().value<records::BookDownloadInfo>();
}

// The record with the given pages added (in order, no repeats) and the progress recomputed.
records::BookDownloadInfo withPages(const std::optional<records::BookDownloadInfo> &record, const QList<int> &pages,
                                    int pagesCount)
{
    QList<qint64> dones = record ? record->dones() : QList<qint64>();
    // A positive count in the existing record wins over the argument, which only fills in when the
    // record is missing or has no usable count.
    qint64 count = record && record->pagesCount().value_or(0) > 0 ? *record->pagesCount() : pagesCount;
    for (int page : pages) {
        if (!dones.contains(page))
            dones.append(page);
    }
    // With pages 1 and 2 recorded, 2 and 3 added and a count of 4, the list becomes 1, 2, 3 and
    // the progress 0.75. The cap covers a list longer than the count, and an unknown count gives
    // 0.
    const double progress = count > 0 ? std::min(1.0, double(dones.size()) / double(count)) : 0.0;
    return records::BookDownloadInfo(dones, count, progress);
}

// Adds the pages to the record in one transaction; the record after it, nullopt on failure.
Info addPages(RecordStoreWorker &w, const QString &bookToken, const QList<int> &pages, int pagesCount)
{
    const QString key = StoredPages::recordKey(bookToken);
    std::optional<records::BookDownloadInfo> after;
    const bool ok = w.edit(StoredPages::recordCollection(), {key},
                           [&](const QHash<QString, StoredValue> &current) -> QHash<QString, std::optional<QVariant>> {
                               // Reading the old record inside the edit ties the merge to the
                               // value being replaced. A key missing from the hash gives a default
                               // StoredValue, which is Absent, so a new record is started.
                               after = withPages(recordOf(current.value(key)), pages, pagesCount);
                               return {{key, QVariant::fromValue(*after)}};
                           });
    // The callback may have filled `after` even though the edit failed, so it is returned only
    // when the record was really written.
    return ok ? after : std::nullopt;
}

// Works from the key names alone and loads no image data.
QSet<int> storedImages(RecordStoreWorker &w, const QString &bookToken)
{
    QSet<int> pages;
    const QString prefix = bookToken + QStringLiteral("-image-");
    for (const QString &key : w.keys(StoredPages::imagesCollection(bookToken)).value_or(QStringList())) {
        bool ok = false;
        // For token "abc", the key "abc-image-12" gives 12. A key with another prefix or a tail
        // that is not a number leaves ok false and is skipped.
        const int page = key.startsWith(prefix) ? key.mid(prefix.size()).toInt(&ok) : -1;
        if (ok)
            pages.insert(page);
    }
    return pages;
}
} // namespace

StoredPages::StoredPages(RecordStore *store) : m_store(store) {}

QFuture<Info> StoredPages::storePage(const QString &bookToken, int page, const QByteArray &image, int pagesCount)
{
    // m_store is a QPointer, so this also catches a store that was destroyed after this object was
    // made.
    if (!m_store)
        return QtFuture::makeReadyFuture(Info());
    // Everything is captured by value, because the job can run after the caller's arguments are
    // gone.
    return m_store->onWorker([bookToken, page, image, pagesCount](RecordStoreWorker &w) -> Info {
        // The order is the guarantee: an empty image is refused before any write, and the record
        // is touched only after put() has succeeded.
        if (image.isEmpty()
            || !w.put(imagesCollection(bookToken), imageKey(bookToken, page), QVariant::fromValue(records::EbookImages(image)))) {
            qCWarning(lcPgStore) << "page" << page << "image not stored; the page is not counted as stored";
            return std::nullopt;
        }
        return addPages(w, bookToken, {page}, pagesCount);
    });
}

QFuture<Info> StoredPages::storePages(const QString &bookToken, const QList<QPair<int, QByteArray>> &pages,
                                      int pagesCount)
{
    if (!m_store)
        return QtFuture::makeReadyFuture(Info());
    return m_store->onWorker([bookToken, pages, pagesCount](RecordStoreWorker &w) -> Info {
        QList<int> written;
        // No keys are requested, since the new images do not depend on what was stored before.
        const bool ok = w.edit(imagesCollection(bookToken), {}, [&](const QHash<QString, StoredValue> &) {
            QHash<QString, std::optional<QVariant>> writes;
            for (const auto &[page, bytes] : pages) {
                // A page without bytes is left out of both the writes and the count: for pages 4,
                // 5 and 6 with 5 empty, only 4 and 6 are recorded.
                if (bytes.isEmpty())
                    continue;
                writes.insert(imageKey(bookToken, page), QVariant::fromValue(records::EbookImages(bytes)));
                written.append(page);
            }
            return writes;
        });
        if (!ok) {
            qCWarning(lcPgStore) << "a batch of page images was not stored; none of it is counted as stored";
            return std::nullopt;
        }
        // Runs in the same worker job, so no other job gets between the images and the record.
        // With nothing written, the existing pages stay as they are.
        return addPages(w, bookToken, written, pagesCount);
    });
}

QFuture<QList<int>> StoredPages::pagesPresent(const QString &bookToken)
{
    if (!m_store)
        return QtFuture::makeReadyFuture(QList<int>());
    return m_store->onWorker([bookToken](RecordStoreWorker &w) {
        QList<int> pages = storedImages(w, bookToken).values();
        // A QSet has no defined order, so the ascending result comes from this sort.
        std::sort(pages.begin(), pages.end());
        return pages;
    });
}

QFuture<Info> StoredPages::markStored(const QString &bookToken, const QList<int> &pages, int pagesCount)
{
    if (!m_store)
        return QtFuture::makeReadyFuture(Info());
    return m_store->onWorker([bookToken, pages, pagesCount](RecordStoreWorker &w) -> Info {
        // One listing of the keys serves all pages, instead of a lookup for each.
        const QSet<int> stored = storedImages(w, bookToken);
        QList<int> present;
        for (int page : pages) {
            if (stored.contains(page))
                present.append(page);
            else
                qCWarning(lcPgStore) << "page" << page << "has no stored image; not counted as stored";
        }
        // Called even when no page qualified, so the caller still gets the current record back.
        return addPages(w, bookToken, present, pagesCount);
    });
}

QFuture<Info> StoredPages::read(const QString &bookToken)
{
    if (!m_store)
        return QtFuture::makeReadyFuture(Info());
    return m_store->onWorker([bookToken](RecordStoreWorker &w) -> Info {
        const QString key = recordKey(bookToken);
        std::optional<records::BookDownloadInfo> record = recordOf(w.get(recordCollection(), key));
        // Without a usable record there is nothing to compare, and images alone do not create one;
        // markStored() does that.
        if (!record)
            return std::nullopt;
        const QSet<int> stored = storedImages(w, bookToken);
        QList<qint64> kept;
        for (qint64 page : record->dones()) {
            if (stored.contains(int(page)))
                kept.append(page);
        }
        // The usual case: every recorded page has its image, so the record is returned as stored,
        // without a write.
        if (kept.size() == record->dones().size())
            return record;
        qCWarning(lcPgStore) << "stored-page record of a book named" << record->dones().size() - kept.size()
                             << "pages without an image; dropped";
        const qint64 count = record->pagesCount().value_or(0);
        // The page count is kept and the progress recomputed: of 4 recorded pages in a book of 10,
        // losing one image gives 3 pages and 0.3.
        records::BookDownloadInfo fixed(kept, count, count > 0 ? double(kept.size()) / double(count) : 0.0);
        w.put(recordCollection(), key, QVariant::fromValue(fixed));
        return fixed;
    });
}

} // namespace pagora::storage
