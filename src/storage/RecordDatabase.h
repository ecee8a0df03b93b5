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

    // What went wrong with the file, for the caller's recovery: Damaged (not a database, or a
    // malformed one: set it aside), Unwritable (read-only or no permission), Locked (another
    // process holds it), Other.
    enum class Trouble { None, Damaged, Unwritable, Locked, Other };

    bool open(const QString &path, Durability durability);
    // How long a statement waits for another connection's lock (default 5 s).
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &lastError() const { return m_error; }
    // The kind of the last failure (None after a success).
    Trouble lastTrouble() const { return m_trouble; }
    // The file was opened read-only because its permissions say so.
    bool isReadOnly() const { return m_readOnly; }
    // One transaction around several writes: all of them land or none.
    bool begin();
    bool commit();
    void rollback();
    // A file whose header promises more pages than it holds was cut short.
    static bool looksTruncated(const QString &path);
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
    // Whether another program cut the file short since we last looked (reported as damage).
    // Reads go through a memory map of the file: past the new end they would read zeros as if
    // they were the record, or end the process.
    bool cutShort();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_get = nullptr;
    sqlite3_stmt *m_put = nullptr;
    sqlite3_stmt *m_remove = nullptr;
    QString m_error;
    Trouble m_trouble = Trouble::None;
    int m_busyTimeoutMs = 5000;
    bool m_readOnly = false;
    QByteArray m_path;
    // The largest size the file was seen with: this store only ever lets it grow.
    qint64 m_seenSize = 0;
};

} // namespace pagora::storage
