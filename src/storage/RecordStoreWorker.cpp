/*
 * Turns requests on named collections into work on one SQLite file apiece, opening a file on first
 * use and keeping the connection in a map until it is closed. A request goes through database(),
 * which finds or opens the connection, and values pass through ValueCodec on their way between
 * QVariant and stored bytes. When a read or write fails, recover() decides from the kind of
 * trouble whether the file is moved aside and a fresh one may be tried. openFolder() has to
 * succeed first, because paths and codecs come from it.
 */
#include "storage/RecordStoreWorker.h"

#include "storage/CollectionFiles.h"
#include "storage/StoreLogging.h"
#include "storage/ValueCodec.h"
#include "storage/WriteAheadLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pagora::storage {

namespace {
// Joins a database's file name to the time stamp of its copy. asidePath() writes it while
// openFolder() and keepNewestAside() search for it, so changing it would leave existing copies
// unrecognised and never pruned.
const QString kBroken = QStringLiteral(".broken-");

QString asidePath(const QString &path)
{
    // The stamp is UTC and of fixed width, largest unit first, so sorting the names as text sorts
    // them by time; local time could step backwards when clocks change. keepNewestAside() relies
    // on both this order and the stamp being digits alone.
    return path + kBroken + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}
} // namespace

// The user's own data is written through to the disk at every commit. So are page images: the
// stored-page record (FULL) names a page only after its image was written, and that order must
// hold after a power cut too. Other collections may lose their last commits, never consistency.
RecordDatabase::Durability RecordStoreWorker::durabilityFor(const QString &name)
{
    // Page-image collections are matched by prefix because a suffix follows it, whereas the other
    // three must match exactly: "ebooks" gets Full, "ebooks2" gets Normal.
    if (name == QLatin1String("ebooks") || name == QLatin1String("auth") || name == QLatin1String("theme")
        || name.startsWith(QLatin1String("ebook-images")))
        return RecordDatabase::Durability::Full;
    return RecordDatabase::Durability::Normal;
}

bool RecordStoreWorker::openFolder(const QString &folder, std::shared_ptr<const CodecRegistry> registry)
{
    // Open connections are found by collection name alone, so any left from an earlier folder
    // would go on being served after the switch.
    closeAll();
    m_registry = std::move(registry);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(lcPgStore) << "cannot create the record store folder" << folder;
        // With the folder empty, pathFor() returns an empty path and later operations fail instead
        // of writing to the previous folder.
        m_folder.clear();
        return false;
    }
    // Stored as an absolute path so that a later change of the working directory cannot redirect
    // the collections.
    m_folder = QDir(folder).absolutePath();
    // Damaged copies of earlier runs: only the newest of each collection is worth keeping.
    QDir dir(m_folder);
    // A set, because one database may have several copies and each copy its own log:
    // "a.db.broken-123" and "a.db.broken-123-wal" both reduce to "a.db", which is then pruned
    // once.
    QSet<QString> withCopies;
    for (const QString &file : dir.entryList({QStringLiteral("*") + kBroken + u'*'}, QDir::Files | QDir::Hidden))
        withCopies.insert(file.left(file.indexOf(kBroken)));
    for (const QString &file : std::as_const(withCopies))
        keepNewestAside(dir.filePath(file));
    return true;
}

// An empty result means that no folder is open or that the name yields no file name; callers must
// test for it before touching the disk.
QString RecordStoreWorker::pathFor(const QString &name) const
{
    const QString file = CollectionFiles::fileName(name);
    if (m_folder.isEmpty() || file.isEmpty())
        return {};
    return m_folder + u'/' + file;
}

void RecordStoreWorker::report(const QString &name, StoreProblem problem)
{
    // The line break separates the name from the number of the kind. The set is not emptied when
    // another folder is opened, so a pair already reported stays silent for the life of this
    // object.
    const QString key = name + u'\n' + QString::number(int(problem));
    if (m_reported.contains(key))
        return;
    m_reported.insert(key);
    if (m_sink)
        m_sink(name, problem);
}

void RecordStoreWorker::keepNewestAside(const QString &path)
{
    // Copies are named by the time they were made, so the newest sorts last.
    const QFileInfo info(path);
    QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + kBroken;
    QStringList copies;
    for (const QString &file : dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
        const QString stamp = file.mid(prefix.size());
        // Only names ending in pure digits count as copies: "a.db.broken-123" does,
        // "a.db.broken-123-wal" does not. Otherwise a log could sort last and be kept as the
        // newest while its database was deleted.
        if (!stamp.isEmpty() && std::all_of(stamp.cbegin(), stamp.cend(), [](QChar c) { return c.isDigit(); }))
            copies.append(file);
    }
    copies.sort();
    if (!copies.isEmpty())
        copies.removeLast();
    for (const QString &old : std::as_const(copies)) {
        // The companion files of an old copy go with it, since a log is of no use without its
        // database.
        for (const QString &file : CollectionFiles::companions(dir.filePath(old))) {
            if (QFile::exists(file) && !QFile::remove(file))
                qCWarning(lcPgStore).noquote() << "an older damaged copy could not be removed:" << QFileInfo(file).fileName();
        }
    }
}

// Must run before the database is opened, because opening replays the log and the frames worth
// rescuing could then be gone.
void RecordStoreWorker::keepDamagedLog(const QString &name, const QString &path)
{
    // The database opens with what the log can still give; a copy of both keeps the rest for a
    // rescue, and the user hears of it as of any damaged file.
    const QString aside = asidePath(path);
    const bool copied = QFile::copy(path, aside) && QFile::copy(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    qCWarning(lcPgStore).noquote() << "collection" << name << "has a damaged log: later changes in it are lost;"
                                   << (copied ? "kept as " + QFileInfo(aside).fileName() : QStringLiteral("no copy could be kept"));
    // Older copies are pruned only once both files were copied; after a partial copy, an earlier
    // complete one may be the best there is.
    if (copied)
        keepNewestAside(path);
    report(name, StoreProblem::SetAside);
}

// Frees the path for a new database by renaming the old one with its companion files. True means
// the caller may open the path again; recover() closes the connection before coming here.
bool RecordStoreWorker::setAside(const QString &name, const QString &path)
{
    const QString aside = asidePath(path);
    bool moved = true;
    const QStringList files = CollectionFiles::companions(path);
    const QStringList targets = CollectionFiles::companions(aside);
    // Source and target are paired by index, which needs companions() to list its files in the
    // same order for both paths. A companion that does not exist is no failure. The log has to
    // move too: left behind, SQLite could take it for the log of the fresh database.
    for (int i = 0; i < files.size(); ++i) {
        if (QFile::exists(files.at(i)) && !QFile::rename(files.at(i), targets.at(i)))
            moved = false;
    }
    if (!moved) {
        qCWarning(lcPgStore).noquote() << "collection" << name << "is damaged and could not be moved aside";
        report(name, StoreProblem::Unwritable);
        return false;
    }
    qCWarning(lcPgStore).noquote() << "collection" << name << "was damaged: kept as" << QFileInfo(aside).fileName()
                                   << "and started afresh";
    keepNewestAside(path);
    report(name, StoreProblem::SetAside);
    return true;
}

// After damage the connection is closed and dropped from the map, which destroys the object behind
// `db`. Callers must not use that pointer again, whatever is returned, and have to ask database()
// for a new one.
bool RecordStoreWorker::recover(const QString &name, RecordDatabase *db)
{
    if (!db)
        return false;
    switch (db->lastTrouble()) {
    case RecordDatabase::Trouble::Damaged: {
        closeCollection(name);
        return setAside(name, pathFor(name));
    }
    case RecordDatabase::Trouble::Unwritable:
        qCWarning(lcPgStore).noquote() << "collection" << name << "cannot be written (read-only or not permitted)";
        report(name, StoreProblem::Unwritable);
        return false;
    case RecordDatabase::Trouble::Locked:
        qCWarning(lcPgStore).noquote() << "collection" << name << "is locked by another process; the save failed";
        report(name, StoreProblem::Locked);
        return false;
    default:
        return false;
    }
}

// The returned pointer is owned by the map and stays valid until the collection is closed, also
// when recover() closes it. Null means that the file could not be opened; nothing is cached then,
// so the next call tries again.
RecordDatabase *RecordStoreWorker::database(const QString &name)
{
    if (auto it = m_open.find(name); it != m_open.end())
        return it->get();
    const QString path = pathFor(name);
    if (path.isEmpty())
        return nullptr;
    auto db = std::make_shared<RecordDatabase>();
    db->setBusyTimeoutMs(m_busyTimeoutMs);
    // A log left by a process that ended without closing is replayed on opening; SQLite drops
    // what follows a damaged frame without a word.
    if (WriteAheadLog::losesCommits(path + QStringLiteral("-wal")))
        keepDamagedLog(name, path);
    if (!db->open(path, durabilityFor(name))) {
        const bool damaged = db->lastTrouble() == RecordDatabase::Trouble::Damaged;
        // The order of the tests matters: only a damaged file is moved aside, and only after a
        // successful move is the now free path opened a second time, which creates a fresh file.
        if (!damaged || !setAside(name, path) || !db->open(path, durabilityFor(name))) {
            qCWarning(lcPgStore) << "cannot open collection" << name;
            // Other troubles are just reported here. Damage was already reported by setAside(),
            // and the connection is not in the map yet, so there is nothing for recover() to
            // close.
            if (!damaged)
                recover(name, db.get());
            return nullptr;
        }
    }
    if (db->isReadOnly()) {
        qCWarning(lcPgStore).noquote() << "collection" << name << "is read-only: it is read, nothing is saved in it";
        report(name, StoreProblem::Unwritable);
    }
    m_open.insert(name, db);
    // The names mirror the map's keys under a lock, so that isOpen() can answer on another thread
    // without touching the map itself.
    QMutexLocker lock(&m_namesLock);
    m_openNames.insert(name);
    return db.get();
}

bool RecordStoreWorker::isOpen(const QString &name) const
{
    QMutexLocker lock(&m_namesLock);
    return m_openNames.contains(name);
}

bool RecordStoreWorker::openCollection(const QString &name)
{
    // A file still locked by a process that is just ending often opens on the second try.
    return database(name) != nullptr || database(name) != nullptr;
}

// `bytes` is written only for Found; with Absent or Failed it keeps what the caller had in it.
StoredValue::Status RecordStoreWorker::getBytes(const QString &name, const QString &key, QByteArray &bytes)
{
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return StoredValue::Status::Failed;
    bool failed = false;
    std::optional<QByteArray> stored = db->get(key, &failed);
    if (failed) {
        // A damaged file is set aside: what it held is kept there, the fresh one has nothing yet.
        if (db->lastTrouble() == RecordDatabase::Trouble::Damaged && recover(name, db))
            return StoredValue::Status::Absent;
        return StoredValue::Status::Failed;
    }
    if (!stored)
        return StoredValue::Status::Absent;
    bytes = std::move(*stored);
    return StoredValue::Status::Found;
}

StoredValue RecordStoreWorker::get(const QString &name, const QString &key)
{
    QByteArray bytes;
    const StoredValue::Status status = getBytes(name, key, bytes);
    if (status != StoredValue::Status::Found)
        return StoredValue(status);
    std::optional<QVariant> value = decode(name, key, std::move(bytes));
    if (!value)
        return StoredValue(StoredValue::Status::Damaged);
    return StoredValue(StoredValue::Status::Found, std::move(*value));
}

// Uses the registry without a check, so callers make sure beforehand that one is set. An
// unreadable record is logged and left in the file.
std::optional<QVariant> RecordStoreWorker::decode(const QString &name, const QString &key, QByteArray bytes)
{
    std::optional<QVariant> value = ValueCodec::decode(*m_registry, std::move(bytes));
    if (!value)
        qCWarning(lcPgStore) << "damaged record in" << name << "under" << key;
    return value;
}

// Works on raw bytes, so neither a registry nor a readable record is needed. `from` and `to` must
// differ, because the removal comes after the write. An absent source gives false.
bool RecordStoreWorker::moveRecord(const QString &name, const QString &from, const QString &to)
{
    RecordDatabase *db = database(name);
    if (!db)
        return false;
    bool failed = false;
    const std::optional<QByteArray> bytes = db->get(from, &failed);
    if (!bytes || failed)
        return false;
    if (!db->begin())
        return false;
    if (!db->put(to, *bytes) || !db->remove(from)) {
        db->rollback();
        return false;
    }
    if (!db->commit())
        return false;
    qCWarning(lcPgStore).noquote() << "damaged record in" << name << "kept under" << to;
    return true;
}

// Tries at most twice, the second time only when recover() has cleared the way for a fresh file.
// `fn` may therefore run twice, and the second run sees the keys as the fresh file has them, not
// as they were.
bool RecordStoreWorker::edit(const QString &name, const QStringList &keys, const Edit &fn)
{
    bool retry = false;
    if (editOnce(name, keys, fn, &retry))
        return true;
    return retry && editOnce(name, keys, fn, &retry);
}

bool RecordStoreWorker::editOnce(const QString &name, const QStringList &keys, const Edit &fn, bool *retry)
{
    *retry = false;
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return false;
    if (!db->begin()) {
        *retry = recover(name, db);
        return false;
    }
    QHash<QString, StoredValue> current;
    for (const QString &key : keys) {
        bool failed = false;
        const std::optional<QByteArray> bytes = db->get(key, &failed);
        if (failed) {
            // Rolling back comes first because recover() may destroy the connection.
            db->rollback();
            *retry = recover(name, db);
            return false;
        }
        if (!bytes) {
            current.insert(key, StoredValue(StoredValue::Status::Absent));
            continue;
        }
        std::optional<QVariant> value = decode(name, key, *bytes);
        // A damaged record does not stop the edit: `fn` is told of it and decides whether to
        // overwrite, remove or leave it.
        current.insert(key, value ? StoredValue(StoredValue::Status::Found, std::move(*value))
                                  : StoredValue(StoredValue::Status::Damaged));
    }
    // Runs inside the open transaction. If "a" is stored and "b" is not, `fn` receives Found and
    // Absent; returning nullopt for "a" and 5 for "b" removes the one and writes the other in a
    // single commit.
    const QHash<QString, std::optional<QVariant>> writes = fn(current);
    for (auto it = writes.cbegin(); it != writes.cend(); ++it) {
        bool ok = true;
        if (it.value()) {
            QString error;
            const std::optional<QByteArray> bytes = ValueCodec::encode(*m_registry, *it.value(), &error);
            if (!bytes) {
                qCWarning(lcPgStore).noquote() << "cannot store" << it.key() << "in" << name << ":" << error;
                db->rollback();
                // `*retry` stays false here: the fault lies in the value, and a fresh file would
                // not make it storable.
                return false;
            }
            ok = db->put(it.key(), *bytes);
        } else {
            ok = db->remove(it.key());
        }
        if (!ok) {
            db->rollback();
            *retry = recover(name, db);
            return false;
        }
    }
    if (!db->commit()) {
        *retry = recover(name, db);
        return false;
    }
    return true;
}

bool RecordStoreWorker::put(const QString &name, const QString &key, const QVariant &value)
{
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return false;
    QString error;
    // Encoding comes before any write, so a value that cannot be stored leaves the existing record
    // untouched.
    const std::optional<QByteArray> bytes = ValueCodec::encode(*m_registry, value, &error);
    if (!bytes) {
        qCWarning(lcPgStore).noquote() << "cannot store" << key << "in" << name << ":" << error;
        return false;
    }
    if (db->put(key, *bytes))
        return true;
    // A damaged file is set aside and the value goes into a fresh one.
    if (!recover(name, db))
        return false;
    // The old pointer is dead once the file was set aside, so the connection is fetched anew; this
    // opens the fresh file, and may fail in turn.
    db = database(name);
    return db && db->put(key, *bytes);
}

bool RecordStoreWorker::remove(const QString &name, const QString &key)
{
    RecordDatabase *db = database(name);
    if (!db)
        return false;
    if (db->remove(key))
        return true;
    // Once a damaged file is out of the way the key is gone from the collection, so the removal
    // counts as done. clear() and keys() reason alike, the latter with an empty list.
    return recover(name, db);
}

std::optional<QStringList> RecordStoreWorker::keys(const QString &name)
{
    RecordDatabase *db = database(name);
    if (!db)
        return std::nullopt;
    std::optional<QStringList> keys = db->keys();
    if (!keys && recover(name, db))
        return QStringList();
    return keys;
}

// An empty list can mean an empty collection or a failed read. Since undecodable records are
// skipped, positions in the result do not match positions in keys().
QVariantList RecordStoreWorker::values(const QString &name)
{
    QVariantList out;
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return out;
    const auto entries = db->entries();
    if (!entries) {
        recover(name, db);
        return out;
    }
    for (const auto &[key, bytes] : *entries) {
        if (std::optional<QVariant> value = decode(name, key, bytes))
            out.append(std::move(*value));
    }
    return out;
}

bool RecordStoreWorker::clear(const QString &name)
{
    RecordDatabase *db = database(name);
    if (!db)
        return false;
    return db->clear() || recover(name, db);
}

// False only says that the collection was not open, which is why recover() and deleteCollection()
// ignore the result.
bool RecordStoreWorker::closeCollection(const QString &name)
{
    auto it = m_open.find(name);
    if (it == m_open.end())
        return false;
    (*it)->close();
    m_open.erase(it);
    QMutexLocker lock(&m_namesLock);
    m_openNames.remove(name);
    return true;
}

bool RecordStoreWorker::deleteCollection(const QString &name)
{
    // The file is closed first, since an open connection can hinder deletion on some platforms and
    // would go on using the removed file on others.
    closeCollection(name);
    const QString path = pathFor(name);
    if (path.isEmpty())
        return false;
    bool ok = true;
    for (const QString &file : CollectionFiles::companions(path)) {
        // A file that is already missing counts as deleted, and the loop goes on after a failure
        // so that as much as possible is removed.
        if (QFile::exists(file) && !QFile::remove(file))
            ok = false;
    }
    return ok;
}

bool RecordStoreWorker::deleteAll()
{
    closeAll();
    if (m_folder.isEmpty())
        return false;
    QDir dir(m_folder);
    bool ok = true;
    // Taken from the folder's listing, so collections not opened in this run are deleted too. The
    // patterns must match the whole name: "a.db-wal" goes, while a set-aside "a.db.broken-123"
    // stays.
    const QStringList files = dir.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-wal"),
                                             QStringLiteral("*.db-shm"), QStringLiteral("*.db-journal")},
                                            QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (!dir.remove(file))
            ok = false;
    }
    return ok;
}

// Invalidates every pointer obtained from database(), since clearing the map releases the
// connections.
void RecordStoreWorker::closeAll()
{
    for (auto &db : m_open)
        db->close();
    m_open.clear();
    QMutexLocker lock(&m_namesLock);
    m_openNames.clear();
}

} // namespace pagora::storage
