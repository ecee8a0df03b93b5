/*
 * Forwards each operation to the store under the handle's name, after checking that the store
 * still exists and the name is not empty. When that check fails, the future is already finished
 * with the failure value, so a continuation attached to it still runs.
 */
#include "storage/RecordCollection.h"

#include "storage/RecordStore.h"

namespace pagora::storage {

RecordCollection::RecordCollection(RecordStore *store, QString name) : m_store(store), m_name(std::move(name)) {}

QFuture<QVariant> RecordCollection::get(const QString &key) const
{
    return isValid() ? m_store->get(m_name, key) : QtFuture::makeReadyFuture(QVariant());
}

QFuture<StoredValue> RecordCollection::lookup(const QString &key) const
{
    // Failed rather than Absent, because a missing store says nothing about the key. get() cannot
    // show that difference: both give an invalid QVariant.
    return isValid() ? m_store->lookup(m_name, key)
                     : QtFuture::makeReadyFuture(StoredValue(StoredValue::Status::Failed));
}

QFuture<bool> RecordCollection::put(const QString &key, const QVariant &value) const
{
    return isValid() ? m_store->put(m_name, key, value) : QtFuture::makeReadyFuture(false);
}

QFuture<bool> RecordCollection::remove(const QString &key) const
{
    return isValid() ? m_store->remove(m_name, key) : QtFuture::makeReadyFuture(false);
}

QFuture<QStringList> RecordCollection::keys() const
{
    return isValid() ? m_store->keys(m_name) : QtFuture::makeReadyFuture(QStringList());
}

QFuture<QVariantList> RecordCollection::values() const
{
    return isValid() ? m_store->values(m_name) : QtFuture::makeReadyFuture(QVariantList());
}

QFuture<bool> RecordCollection::clear() const
{
    return isValid() ? m_store->clear(m_name) : QtFuture::makeReadyFuture(false);
}

QFuture<bool> RecordCollection::open() const
{
    return isValid() ? m_store->openCollection(m_name) : QtFuture::makeReadyFuture(false);
}

QFuture<bool> RecordCollection::close() const
{
    return isValid() ? m_store->closeCollection(m_name) : QtFuture::makeReadyFuture(false);
}

bool RecordCollection::isOpen() const
{
    // Answers directly instead of through a future; isValid() is tested first because m_store may
    // be null.
    return isValid() && m_store->isCollectionOpen(m_name);
}

} // namespace pagora::storage
