#pragma once

#include "storage/StoredValue.h"

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pagora::storage {

class RecordStore;

// A cheap handle on one named collection of a RecordStore (copy it freely). Every operation is
// queued on the store's worker and returns a QFuture; results arrive in the order the operations
// were made. Continue on the GUI thread with `.then(context, ...)` when the context outlives the
// store's answer, or with core::whenAlive when it may not (a screen's controller):
//
//     core::whenAlive(store.collection("ebooks").get("ebook-" + token), this, [this](const QVariant &v) {
//         if (auto book = v.value<records::EbookModelPtr>()) ...
//     });
//
// Values: records with a registered codec (EbookModelPtr, AnnotaionModel, BookDownloadInfo,
// LibraryBookModel, EbookImages, ...) or plain values (null, bool, integers, doubles, QString,
// QByteArray, QVariantList, QVariantMap — nested freely, records inside included). Integers come
// back as qint64, maps as QVariantMap, lists as QVariantList.
//
// Mutable records (EbookModelPtr, EbookPageModelPtr, WordModelPtr) are encoded on the worker:
// do not change them until the put's future has finished.
//
// A handle whose store is gone returns finished futures with the failure value.
class RecordCollection
{
public:
    RecordCollection() = default;
    RecordCollection(RecordStore *store, QString name);

    const QString &name() const { return m_name; }
    bool isValid() const { return m_store && !m_name.isEmpty(); }

    // The value under `key`; an invalid QVariant when absent, damaged or unreadable.
    QFuture<QVariant> get(const QString &key) const;
    // The same with the reason when there is no value (Absent, Damaged, Failed).
    QFuture<StoredValue> lookup(const QString &key) const;
    // true when stored; false when the value has no encoding or the disk write failed.
    QFuture<bool> put(const QString &key, const QVariant &value) const;
    // true when the key is gone afterwards (also when it was never there).
    QFuture<bool> remove(const QString &key) const;
    // All keys, sorted.
    QFuture<QStringList> keys() const;
    // All readable values in key order (damaged ones left out).
    QFuture<QVariantList> values() const;
    QFuture<bool> clear() const;
    // Opens the collection's file now (operations also open it on demand).
    QFuture<bool> open() const;
    // Releases the file; later operations reopen it. false when it was not open.
    QFuture<bool> close() const;
    // True while the collection's file is open.
    bool isOpen() const;

private:
    QPointer<RecordStore> m_store;
    QString m_name;
};

} // namespace pagora::storage

Q_DECLARE_METATYPE(pagora::storage::RecordCollection)
