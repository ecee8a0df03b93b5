#pragma once

#include "storage/CodecRegistry.h"
#include "storage/RecordDatabase.h"
#include "storage/StoreProblem.h"
#include "storage/StoredValue.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace pagora::storage {

// The record store's state on its worker thread: the folder, the codecs and one open database
// per collection. Every operation runs on the store's single worker, one after another, so
// nothing here is shared with another thread except the set of open names (mutex-guarded).
class RecordStoreWorker
{
public:
    // Receives each problem once per collection and kind (called on the worker thread).
    using ProblemSink = std::function<void(const QString &collection, StoreProblem problem)>;
    // One read-modify-write: gets the current values of the keys, returns what to write (a value,
    // or nullopt to remove the key; keys left out stay as they are).
    using Edit = std::function<QHash<QString, std::optional<QVariant>>(const QHash<QString, StoredValue> &)>;

    void setProblemSink(ProblemSink sink) { m_sink = std::move(sink); }
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }

    bool openFolder(const QString &folder, std::shared_ptr<const CodecRegistry> registry);

    bool openCollection(const QString &name);
    StoredValue get(const QString &name, const QString &key);
    // A record's stored bytes, not decoded (for readers that decode in steps): Found with the
    // bytes, Absent, or Failed; a damaged file is set aside as by get().
    StoredValue::Status getBytes(const QString &name, const QString &key, QByteArray &bytes);
    // The codecs the folder was opened with (none before).
    std::shared_ptr<const CodecRegistry> registry() const { return m_registry; }
    bool put(const QString &name, const QString &key, const QVariant &value);
    bool remove(const QString &name, const QString &key);
    // Moves a record's stored bytes (readable or not) to another key, so a damaged record is kept
    // for later rescue while its key starts afresh.
    bool moveRecord(const QString &name, const QString &from, const QString &to);
    // The edit's reads and writes in one transaction: all writes land or none.
    bool edit(const QString &name, const QStringList &keys, const Edit &fn);
    std::optional<QStringList> keys(const QString &name);
    // Every readable value in key order; damaged records are left out (and logged).
    QVariantList values(const QString &name);
    bool clear(const QString &name);
    bool closeCollection(const QString &name);
    bool deleteCollection(const QString &name);
    bool deleteAll();
    void closeAll();

    bool isOpen(const QString &name) const;
    // FULL for the user's own data ("ebooks", "auth", "theme"), NORMAL for the rest.
    static RecordDatabase::Durability durabilityFor(const QString &name);
    QString pathFor(const QString &name) const;

private:
    RecordDatabase *database(const QString &name);
    // After a failed operation: a damaged file is set aside (the next access starts afresh), other
    // troubles are reported. true when a retry on a fresh file makes sense.
    bool recover(const QString &name, RecordDatabase *db);
    bool setAside(const QString &name, const QString &path);
    // Copies the database and its damaged log beside it and reports the damage.
    void keepDamagedLog(const QString &name, const QString &path);
    // Removes the set-aside copies of the database at `path` but the newest.
    static void keepNewestAside(const QString &path);
    void report(const QString &name, StoreProblem problem);
    std::optional<QVariant> decode(const QString &name, const QString &key, QByteArray bytes);
    bool editOnce(const QString &name, const QStringList &keys, const Edit &fn, bool *retry);

    QString m_folder;
    std::shared_ptr<const CodecRegistry> m_registry;
    QHash<QString, std::shared_ptr<RecordDatabase>> m_open;
    mutable QMutex m_namesLock;
    QSet<QString> m_openNames;
    ProblemSink m_sink;
    QSet<QString> m_reported;
    int m_busyTimeoutMs = 5000;
};

} // namespace pagora::storage
