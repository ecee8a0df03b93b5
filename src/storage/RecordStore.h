#pragma once

#include "storage/CodecRegistry.h"
#include "storage/RecordCollection.h"
#include "storage/RecordStoreWorker.h"
#include "storage/StoreProblem.h"
#include "storage/StoredValue.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QtConcurrent>

#include <memory>

namespace pagora::storage {

class RecordStoreWorker;

// The local record store: named collections of keyed records, one SQLite file per collection
// (WAL; synchronous=FULL for "ebooks", "auth" and "theme", NORMAL for the others such as the
// page-image collections) in one folder. File names are percent-escaped collection names
// (CollectionFiles), so no collection name can reach outside the folder.
//
// Threads: all reads and writes run on one dedicated worker thread owned by the store, one after
// another in the order they were asked for; every operation returns a QFuture, and continuations
// attached with `.then(context, ...)` run on the context's thread in that same order. Nothing
// blocks the caller.
//
// Use:
//     auto *store = new RecordStore(app);
//     store->registerDefaultCodecs();          // before open(); type ids 1..9, 11, 10
//     store->open(dataDir);                    // operations made now are queued behind it
//     store->collection("ebooks").put("last-page-" + token, 12);
//
// Damaged records (truncated, unknown field kinds) read as Damaged and are logged with their key.
// A damaged collection file (not a database, cut short, malformed) is renamed beside itself
// (".broken-" + time) and the collection starts afresh; that, a read-only file and a locked one
// are logged once and announced once through problem().
class RecordStore : public QObject
{
    Q_OBJECT
public:
    explicit RecordStore(QObject *parent = nullptr);
    // Waits for queued operations, then closes every file.
    ~RecordStore() override;

    // Codecs are fixed once the store is opened: false after open() or for a taken type id/type.
    bool registerCodec(std::shared_ptr<const RecordCodec> codec);
    // The eleven codecs of the reader's records (CodecRegistry::addDefaults).
    void registerDefaultCodecs();
    const CodecRegistry &codecs() const { return *m_registry; }

    // Creates the folder when needed. true when usable.
    QFuture<bool> open(const QString &folder);
    bool isOpened() const { return m_opened; }
    QString folder() const { return m_folder; }

    RecordCollection collection(const QString &name);
    bool isCollectionOpen(const QString &name) const;
    // Closes the collection's file and deletes it (with its WAL files). The name can be used again.
    QFuture<bool> deleteCollection(const QString &name);
    // Closes and deletes every collection file of the folder.
    QFuture<bool> deleteAll();
    // Closes every open collection (later operations reopen on demand).
    QFuture<void> closeAll();
    // Blocks until every queued operation has run. For shutdown paths and tests only.
    void waitForIdle();

    // How long a write waits for another process's lock before it fails (default 5 s).
    void setBusyTimeoutMs(int ms);

    // Reads the keys and writes what fn returns, in one transaction on the worker (fn runs there:
    // it must only compute on the values it is given). false when nothing was written.
    QFuture<bool> edit(const QString &name, const QStringList &keys, RecordStoreWorker::Edit fn);

    // Runs fn(worker) on the store's worker, in order with every other operation. For storage
    // helpers that combine several collections in one step (StoredPages).
    template <typename Fn>
    auto onWorker(Fn &&fn)
    {
        return QtConcurrent::run(&m_pool, [worker = m_worker, fn = std::forward<Fn>(fn)]() { return fn(*worker); });
    }

    // The operations behind RecordCollection (same meaning).
    QFuture<QVariant> get(const QString &name, const QString &key);
    QFuture<StoredValue> lookup(const QString &name, const QString &key);
    QFuture<bool> put(const QString &name, const QString &key, const QVariant &value);
    QFuture<bool> remove(const QString &name, const QString &key);
    QFuture<QStringList> keys(const QString &name);
    QFuture<QVariantList> values(const QString &name);
    QFuture<bool> clear(const QString &name);
    QFuture<bool> openCollection(const QString &name);
    QFuture<bool> closeCollection(const QString &name);

signals:
    // Once per collection and kind, on the owner's thread.
    void problem(const QString &collection, pagora::storage::StoreProblem kind);

private:
    template <typename Fn>
    auto run(Fn &&fn)
    {
        return onWorker(std::forward<Fn>(fn));
    }

    QThreadPool m_pool;
    std::shared_ptr<RecordStoreWorker> m_worker;
    std::shared_ptr<CodecRegistry> m_registry;
    QString m_folder;
    bool m_opened = false;
};

} // namespace pagora::storage
