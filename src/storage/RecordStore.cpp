/*
 * Offers the store's operations as futures and runs them one after another on a single pool
 * thread, where the shared RecordStoreWorker does the file work. The queued methods pack copies of
 * their arguments into a function for run(), so the caller's variables need not outlive the call.
 * Codecs go into the registry first; open() then hands that registry to the worker and ends
 * registration.
 */
#include "storage/RecordStore.h"

#include "storage/RecordStoreWorker.h"
#include "storage/StoreLogging.h"

#include <QtConcurrent>

namespace pagora::storage {

RecordStore::RecordStore(QObject *parent)
    : QObject(parent), m_worker(std::make_shared<RecordStoreWorker>()), m_registry(std::make_shared<CodecRegistry>())
{
    // One thread, kept alive: operations run strictly in the order they were queued.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    // The worker reports from its thread; the signal is emitted on ours. The destructor waits for
    // the worker, so no report outlives the store.
    m_worker->setProblemSink([this](const QString &collection, StoreProblem kind) {
        // The name and kind are copied because the call runs later; being tied to this object, it
        // is dropped if the store is destroyed first.
        QMetaObject::invokeMethod(this, [this, collection, kind] { emit problem(collection, kind); },
                                  Qt::QueuedConnection);
    });
}

void RecordStore::setBusyTimeoutMs(int ms)
{
    run([ms](RecordStoreWorker &w) { w.setBusyTimeoutMs(ms); });
}

QFuture<bool> RecordStore::edit(const QString &name, const QStringList &keys, RecordStoreWorker::Edit fn)
{
    return run([name, keys, fn = std::move(fn)](RecordStoreWorker &w) { return w.edit(name, keys, fn); });
}

RecordStore::~RecordStore()
{
    // Operations still queued run to their end first, so destruction can block. Only then is
    // closeAll() called from this thread, so it cannot overlap one on the pool thread.
    m_pool.waitForDone();
    m_worker->closeAll();
}


bool RecordStore::registerCodec(std::shared_ptr<const RecordCodec> codec)
{
    if (m_opened) {
        qCWarning(lcPgStore) << "codecs must be registered before the store is opened";
        return false;
    }
    return m_registry->add(std::move(codec));
}

void RecordStore::registerDefaultCodecs()
{
    if (m_opened) {
        qCWarning(lcPgStore) << "codecs must be registered before the store is opened";
        return;
    }
    CodecRegistry::addDefaults(*m_registry);
}

QFuture<bool> RecordStore::open(const QString &folder)
{
    // Set when open() is called, not when it succeeds, so a failed open also ends registration.
    // `frozen` is the same registry seen as const, not a copy: a codec added later would change it
    // under the worker.
    m_opened = true;
    m_folder = folder;
    std::shared_ptr<const CodecRegistry> frozen = m_registry;
    return run([folder, frozen](RecordStoreWorker &w) { return w.openFolder(folder, frozen); });
}

RecordCollection RecordStore::collection(const QString &name)
{
    return RecordCollection(this, name);
}

bool RecordStore::isCollectionOpen(const QString &name) const
{
    // Asked directly, not queued: opens and closes still waiting in the queue do not count yet.
    return m_worker->isOpen(name);
}

QFuture<bool> RecordStore::deleteCollection(const QString &name)
{
    return run([name](RecordStoreWorker &w) { return w.deleteCollection(name); });
}

QFuture<bool> RecordStore::deleteAll()
{
    return run([](RecordStoreWorker &w) { return w.deleteAll(); });
}

QFuture<void> RecordStore::closeAll()
{
    return run([](RecordStoreWorker &w) { w.closeAll(); });
}

void RecordStore::waitForIdle()
{
    // Blocks the calling thread until everything queued has run.
    m_pool.waitForDone();
}

QFuture<QVariant> RecordStore::get(const QString &name, const QString &key)
{
    // Drops the status that lookup() keeps, so absent, damaged and failed look alike.
    return run([name, key](RecordStoreWorker &w) { return w.get(name, key).value(); });
}

QFuture<StoredValue> RecordStore::lookup(const QString &name, const QString &key)
{
    return run([name, key](RecordStoreWorker &w) { return w.get(name, key); });
}

QFuture<bool> RecordStore::put(const QString &name, const QString &key, const QVariant &value)
{
    return run([name, key, value](RecordStoreWorker &w) { return w.put(name, key, value); });
}

QFuture<bool> RecordStore::remove(const QString &name, const QString &key)
{
    return run([name, key](RecordStoreWorker &w) { return w.remove(name, key); });
}

QFuture<QStringList> RecordStore::keys(const QString &name)
{
    // A failed read gives an empty list, the same as an empty collection.
    return run([name](RecordStoreWorker &w) { return w.keys(name).value_or(QStringList()); });
}

QFuture<QVariantList> RecordStore::values(const QString &name)
{
    return run([name](RecordStoreWorker &w) { return w.values(name); });
}

QFuture<bool> RecordStore::clear(const QString &name)
{
    return run([name](RecordStoreWorker &w) { return w.clear(name); });
}

QFuture<bool> RecordStore::openCollection(const QString &name)
{
    return run([name](RecordStoreWorker &w) { return w.openCollection(name); });
}

QFuture<bool> RecordStore::closeCollection(const QString &name)
{
    // Queued behind earlier operations, so those finish before the file is released.
    return run([name](RecordStoreWorker &w) { return w.closeCollection(name); });
}

} // namespace pagora::storage
