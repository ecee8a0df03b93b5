#pragma once

#include "storage/RecordCollection.h"

#include <QFuture>
#include <QString>
#include <QVariant>

namespace pagora::storage {

class RecordStore;

// The thin layer the reader, the library and the download side use over the RecordStore.
// The store must outlive it (it is the application's store, made at start-up).
class PgDb
{
public:
    explicit PgDb(RecordStore *store);

    RecordStore *store() const { return m_store; }

    // Writes "openBox <name> opening..." to the console, opens the collection unless it is open
    // already (the store tries twice), writes "openBox <name> opened." and
    // yields the handle. The future finishes on the store's worker; continue with .then(context, ...).
    QFuture<RecordCollection> openBox(const QString &name);
    // The collection "ebooks" (opened on demand).
    RecordCollection box() const;

    QFuture<QVariant> get(const QString &collection, const QString &key) const;
    QFuture<bool> put(const QString &collection, const QString &key, const QVariant &value) const;

    // Closes the collection only when it is open; false when it was not.
    static QFuture<bool> pgclose(const RecordCollection &collection);
    QFuture<bool> pgclose(const QString &collection) const;

private:
    RecordStore *m_store;
};

} // namespace pagora::storage
