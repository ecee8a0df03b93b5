#pragma once

#include "storage/CodecRegistry.h"
#include "storage/RecordDatabase.h"
#include "storage/StoredValue.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace pagora::storage {

// The record store's state on its worker thread: the folder, the codecs and one open database
// per collection. Every operation runs on the store's single worker, one after another, so
// nothing here is shared with another thread except the set of open names (mutex-guarded).
class RecordStoreWorker
{
public:
    bool openFolder(const QString &folder, std::shared_ptr<const CodecRegistry> registry);

    bool openCollection(const QString &name);
    StoredValue get(const QString &name, const QString &key);
    bool put(const QString &name, const QString &key, const QVariant &value);
    bool remove(const QString &name, const QString &key);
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

    QString m_folder;
    std::shared_ptr<const CodecRegistry> m_registry;
    QHash<QString, std::shared_ptr<RecordDatabase>> m_open;
    mutable QMutex m_namesLock;
    QSet<QString> m_openNames;
};

} // namespace pagora::storage
