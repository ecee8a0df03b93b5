#include "storage/RecordStoreWorker.h"

#include "storage/CollectionFiles.h"
#include "storage/StoreLogging.h"
#include "storage/ValueCodec.h"

#include <QDir>
#include <QFile>

namespace pagora::storage {

// The user's own data is written through to the disk at every commit; page images (which can be
// fetched again) may lose the last commits on a power cut, never consistency.
RecordDatabase::Durability RecordStoreWorker::durabilityFor(const QString &name)
{
    if (name == QLatin1String("ebooks") || name == QLatin1String("auth") || name == QLatin1String("theme"))
        return RecordDatabase::Durability::Full;
    return RecordDatabase::Durability::Normal;
}

bool RecordStoreWorker::openFolder(const QString &folder, std::shared_ptr<const CodecRegistry> registry)
{
    closeAll();
    m_registry = std::move(registry);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(lcPgStore) << "cannot create the record store folder" << folder;
        m_folder.clear();
        return false;
    }
    m_folder = QDir(folder).absolutePath();
    return true;
}

QString RecordStoreWorker::pathFor(const QString &name) const
{
    const QString file = CollectionFiles::fileName(name);
    if (m_folder.isEmpty() || file.isEmpty())
        return {};
    return m_folder + u'/' + file;
}

RecordDatabase *RecordStoreWorker::database(const QString &name)
{
    if (auto it = m_open.find(name); it != m_open.end())
        return it->get();
    const QString path = pathFor(name);
    if (path.isEmpty())
        return nullptr;
    auto db = std::make_shared<RecordDatabase>();
    if (!db->open(path, durabilityFor(name))) {
        qCWarning(lcPgStore) << "cannot open collection" << name;
        return nullptr;
    }
    m_open.insert(name, db);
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

StoredValue RecordStoreWorker::get(const QString &name, const QString &key)
{
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return StoredValue(StoredValue::Status::Failed);
    bool failed = false;
    const std::optional<QByteArray> bytes = db->get(key, &failed);
    if (failed)
        return StoredValue(StoredValue::Status::Failed);
    if (!bytes)
        return StoredValue(StoredValue::Status::Absent);
    std::optional<QVariant> value = ValueCodec::decode(*m_registry, *bytes);
    if (!value) {
        qCWarning(lcPgStore) << "damaged record in" << name << "under" << key << "- read as absent";
        return StoredValue(StoredValue::Status::Damaged);
    }
    return StoredValue(StoredValue::Status::Found, std::move(*value));
}

bool RecordStoreWorker::put(const QString &name, const QString &key, const QVariant &value)
{
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return false;
    QString error;
    const std::optional<QByteArray> bytes = ValueCodec::encode(*m_registry, value, &error);
    if (!bytes) {
        qCWarning(lcPgStore).noquote() << "cannot store" << key << "in" << name << ":" << error;
        return false;
    }
    return db->put(key, *bytes);
}

bool RecordStoreWorker::remove(const QString &name, const QString &key)
{
    RecordDatabase *db = database(name);
    return db && db->remove(key);
}

std::optional<QStringList> RecordStoreWorker::keys(const QString &name)
{
    RecordDatabase *db = database(name);
    if (!db)
        return std::nullopt;
    return db->keys();
}

QVariantList RecordStoreWorker::values(const QString &name)
{
    QVariantList out;
    RecordDatabase *db = database(name);
    if (!db || !m_registry)
        return out;
    const auto entries = db->entries();
    if (!entries)
        return out;
    for (const auto &[key, bytes] : *entries) {
        std::optional<QVariant> value = ValueCodec::decode(*m_registry, bytes);
        if (value)
            out.append(std::move(*value));
        else
            qCWarning(lcPgStore) << "damaged record in" << name << "under" << key << "- skipped";
    }
    return out;
}

bool RecordStoreWorker::clear(const QString &name)
{
    RecordDatabase *db = database(name);
    return db && db->clear();
}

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
    closeCollection(name);
    const QString path = pathFor(name);
    if (path.isEmpty())
        return false;
    bool ok = true;
    for (const QString &file : CollectionFiles::companions(path)) {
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
    const QStringList files = dir.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-wal"),
                                             QStringLiteral("*.db-shm"), QStringLiteral("*.db-journal")},
                                            QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (!dir.remove(file))
            ok = false;
    }
    return ok;
}

void RecordStoreWorker::closeAll()
{
    for (auto &db : m_open)
        db->close();
    m_open.clear();
    QMutexLocker lock(&m_namesLock);
    m_openNames.clear();
}

} // namespace pagora::storage
