/*
 * Passes calls by collection name on to the RecordStore and adds console lines around opening.
 * Only the store pointer is kept here; handles are made afresh from the name, as the open state
 * belongs to the name in the store and not to a handle.
 */
#include "storage/PgDb.h"

#include "storage/RecordStore.h"
#include "storage/StoreLogging.h"

#include <QDebug>

namespace pagora::storage {

namespace {
void consoleLine(const QString &text)
{
    qInfo().noquote() << text;
}
} // namespace

PgDb::PgDb(RecordStore *store) : m_store(store) {}

QFuture<RecordCollection> PgDb::openBox(const QString &name)
{
    consoleLine(QStringLiteral("openBox ") + name + QStringLiteral(" opening..."));
    RecordCollection box = m_store->collection(name);
    if (box.isOpen()) {
        consoleLine(QStringLiteral("openBox ") + name + QStringLiteral(" opened."));
        return QtFuture::makeReadyFuture(box);
    }
    // The handle is captured by value and returned even when opening failed, so a caller that
    // needs the outcome must ask isOpen() on it.
    return box.open().then([box, name](bool opened) {
        if (opened)
            consoleLine(QStringLiteral("openBox ") + name + QStringLiteral(" opened."));
        else
            qCWarning(lcPgStore) << "openBox" << name << "failed";
        return box;
    });
}

RecordCollection PgDb::box() const
{
    return m_store->collection(QStringLiteral("ebooks"));
}

QFuture<QVariant> PgDb::get(const QString &collection, const QString &key) const
{
    return m_store->collection(collection).get(key);
}

QFuture<bool> PgDb::put(const QString &collection, const QString &key, const QVariant &value) const
{
    return m_store->collection(collection).put(key, value);
}

QFuture<bool> PgDb::pgclose(const RecordCollection &collection)
{
    // A collection that is not open gets a finished future at once and nothing is queued.
    if (!collection.isOpen())
        return QtFuture::makeReadyFuture(false);
    return collection.close();
}

QFuture<bool> PgDb::pgclose(const QString &collection) const
{
    return pgclose(m_store->collection(collection));
}

} // namespace pagora::storage
