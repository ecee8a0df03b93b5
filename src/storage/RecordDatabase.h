#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace pagora::storage {

// One collection's SQLite file: a table of (key text, value blob). Used only from the store's
// worker thread. Every statement binds its parameters; no key ever becomes SQL text.
class RecordDatabase
{
public:
    enum class Durability { Full, Normal };

    RecordDatabase() = default;
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase &) = delete;
    RecordDatabase &operator=(const RecordDatabase &) = delete;

    bool open(const QString &path, Durability durability);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &lastError() const { return m_error; }
    // The connection's PRAGMA synchronous (1 NORMAL, 2 FULL); -1 when not open.
    int synchronousMode();

    // nullopt when the key is absent; *failed set when SQLite itself failed.
    std::optional<QByteArray> get(const QString &key, bool *failed = nullptr);
    bool put(const QString &key, const QByteArray &value);
    bool remove(const QString &key);
    bool clear();
    std::optional<QStringList> keys();
    // (key, value) pairs in key order.
    std::optional<QList<QPair<QString, QByteArray>>> entries();

private:
    bool exec(const char *sql);
    bool prepare(sqlite3_stmt **stmt, const char *sql);
    bool fail(const char *what);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_get = nullptr;
    sqlite3_stmt *m_put = nullptr;
    sqlite3_stmt *m_remove = nullptr;
    QString m_error;
};

} // namespace pagora::storage
