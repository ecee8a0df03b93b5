#include "storage/RecordDatabase.h"

#include "storage/StoreLogging.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

namespace pagora::storage {

namespace {

// Records are read through a memory map of the file, up to this size (more than the images of
// the largest book): a page image spans dozens of database pages, and reading each with a system
// call of its own made a stored page several times slower to read than the same bytes in a plain
// file. Only how the file is read changes, not the file.
constexpr const char *kMapTheFile = "PRAGMA mmap_size=268435456";

// Values from this size on (page images) are read in place; the row query below says the same.
constexpr qint64 kInPlaceBytes = 16384;

// Readies a prepared statement for its next use on every way out of a scope. A SELECT left
// standing on a row would keep its read transaction open, and put()'s blob binding points into the
// caller's array, so it must not outlast the call.
struct StatementReset
{
    sqlite3_stmt *stmt;
    ~StatementReset()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

bool bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed on return.
    return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt, column));
}

QByteArray columnBlob(sqlite3_stmt *stmt, int column)
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    // SQLite gives a null pointer for a zero-length blob; it becomes an empty array, which get()
    // still returns as a found value.
    return data ? QByteArray(data, size) : QByteArray();
}
} // namespace

RecordDatabase::~RecordDatabase()
{
    close();
}

bool RecordDatabase::fail(const char *what)
{
    // The low byte of an extended code is the primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is
    // 5, SQLITE_BUSY, hence Locked.
    const int code = m_db ? (sqlite3_extended_errcode(m_db) & 0xff) : SQLITE_CANTOPEN;
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        m_trouble = Trouble::Damaged;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        m_trouble = Trouble::Unwritable;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_trouble = Trouble::Locked;
        break;
    default:
        m_trouble = Trouble::Other;
    }
    m_error = QString::fromLatin1(what) + QStringLiteral(": ")
        + (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open"));
    qCWarning(lcPgStore).noquote() << m_error;
    return false;
}

bool RecordDatabase::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    return rc == SQLITE_OK || fail(sql);
}

bool RecordDatabase::prepare(sqlite3_stmt **stmt, const char *sql)
{
    return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK || fail(sql);
}

bool RecordDatabase::looksTruncated(const QString &path)
{
    // A process killed while folding its log into the file leaves the header ahead of the pages
    // written so far; the log beside it still holds every page, and opening replays it. Only a
    // file with nothing to recover from is judged by its size.
    for (const char *log : {"-wal", "-journal"}) {
        if (QFileInfo(path + QLatin1String(log)).size() > 0)
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    // Two bytes cannot hold 65536, so the format stores 1 for it. Example: bytes 0x10 0x00 give
    // 4096; with a page count of 10 the file should hold 40960 bytes, and one of 36864 is reported
    // as truncated.
    quint32 pageSize = (byte(16) << 8) | byte(17);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = (byte(28) << 24) | (byte(29) << 16) | (byte(30) << 8) | byte(31);
    // The page count is only trusted when the header says it is current.
    const bool countValid = header.mid(24, 4) == header.mid(92, 4) && pages > 0;
    // Widened before multiplying: 65536 pages of 65536 bytes would wrap to 0 in 32 bits.
    return countValid && qint64(pages) * pageSize > size;
}

bool RecordDatabase::open(const QString &path, Durability durability)
{
    close();
    m_trouble = Trouble::None;
    const QByteArray file = QFile::encodeName(path);
    if (looksTruncated(path)) {
        m_trouble = Trouble::Damaged;
        m_error = QStringLiteral("open: the file is shorter than its header says");
        qCWarning(lcPgStore).noquote() << m_error;
        return false;
    }
    // A file marked read-only is left as it is, even for a user the system would let write it.
    const QFileInfo info(path);
    m_readOnly = info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
    const int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        | SQLITE_OPEN_FULLMUTEX;
    m_path = file;
    m_seenSize = 0;
    if (sqlite3_open_v2(file.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        fail("open");
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    // Without the map (a system that refuses it) reads are only slower.
    sqlite3_exec(m_db, kMapTheFile, nullptr, nullptr, nullptr);
    // The log is folded into the file at each checkpoint; past the limit its file is cut back
    // then too, so one large batch of pages does not leave a log of its size behind.
    const bool ok = (m_readOnly || (exec("PRAGMA journal_mode=WAL") && exec("PRAGMA journal_size_limit=8388608")))
        && exec(durability == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")
        && (m_readOnly ? exec("SELECT count(*) FROM sqlite_schema")
                       : exec("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"))
        // A small value comes with the row; a large one is read in place (get()).
        && prepare(&m_get, "SELECT rowid, length(value), "
                           "CASE WHEN length(value) < 16384 THEN value END "
                           "FROM records WHERE key = ?1")
        && prepare(&m_put, "INSERT INTO records (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        && prepare(&m_remove, "DELETE FROM records WHERE key = ?1");
    if (!ok) {
        close();
        return false;
    }
    return true;
}

void RecordDatabase::close()
{
    // Statements go before the connection they belong to. Finalizing null does nothing and the
    // pointers are cleared, so close() may be called repeatedly, as open() and the destructor do.
    for (sqlite3_stmt **s : {&m_get, &m_put, &m_remove}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

int RecordDatabase::synchronousMode()
{
    if (!m_db)
        return -1;
    sqlite3_stmt *stmt = nullptr;
    // Bypasses prepare() so that a failed probe leaves lastError() and lastTrouble() as they were.
    if (sqlite3_prepare_v2(m_db, "PRAGMA synchronous", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const int mode = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return mode;
}

bool RecordDatabase::cutShort()
{
    struct stat info;
    if (::stat(m_path.constData(), &info) != 0)
        return false;
    const qint64 size = qint64(info.st_size);
    if (size < m_seenSize) {
        m_trouble = Trouble::Damaged;
        m_error = QStringLiteral("read: the file was cut short while open");
        qCWarning(lcPgStore).noquote() << m_error;
        return true;
    }
    m_seenSize = size;
    return false;
}

std::optional<QByteArray> RecordDatabase::get(const QString &key, bool *failed)
{
    if (failed)
        *failed = false;
    if (!m_db || cutShort()) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    StatementReset reset{m_get};
    if (!bindText(m_get, 1, key)) {
        if (failed)
            *failed = true;
        fail("bind");
        return std::nullopt;
    }
    const int rc = sqlite3_step(m_get);
    if (rc == SQLITE_ROW) {
        const qint64 size = sqlite3_column_int64(m_get, 1);
        if (size < kInPlaceBytes)
            return columnBlob(m_get, 2);
        // Copied once, from the file's pages straight into the value's own buffer (the row's
        // value would be gathered into a buffer of the database's first, then copied again).
        sqlite3_blob *blob = nullptr;
        QByteArray value(size, Qt::Uninitialized);
        const bool read = sqlite3_blob_open(m_db, "main", "records", "value", sqlite3_column_int64(m_get, 0), 0, &blob)
                == SQLITE_OK
            && sqlite3_blob_read(blob, value.data(), int(size), 0) == SQLITE_OK;
        sqlite3_blob_close(blob);
        if (read)
            return value;
        if (failed)
            *failed = true;
        fail("get");
        return std::nullopt;
    }
    if (rc != SQLITE_DONE) {
        if (failed)
            *failed = true;
        fail("get");
    }
    return std::nullopt;
}

bool RecordDatabase::put(const QString &key, const QByteArray &value)
{
    if (!m_db)
        return false;
    StatementReset reset{m_put};
    if (!bindText(m_put, 1, key)
        || sqlite3_bind_blob64(m_put, 2, value.constData(), sqlite3_uint64(value.size()), SQLITE_STATIC) != SQLITE_OK)
        return fail("bind");
    return sqlite3_step(m_put) == SQLITE_DONE || fail("put");
}

bool RecordDatabase::remove(const QString &key)
{
    if (!m_db)
        return false;
    StatementReset reset{m_remove};
    if (!bindText(m_remove, 1, key))
        return fail("bind");
    return sqlite3_step(m_remove) == SQLITE_DONE || fail("remove");
}

bool RecordDatabase::begin()
{
    // IMMEDIATE takes the write lock here, so a conflict with another writer shows up before any
    // of the writes.
    return m_db && exec("BEGIN IMMEDIATE");
}

bool RecordDatabase::commit()
{
    if (m_db && exec("COMMIT"))
        return true;
    rollback();
    return false;
}

void RecordDatabase::rollback()
{
    // SQLite may already have rolled back by itself after an error; autocommit is then on again
    // and there is nothing to undo. The direct call keeps the cause recorded by fail() from being
    // overwritten.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool RecordDatabase::clear()
{
    return m_db && exec("DELETE FROM records");
}

std::optional<QStringList> RecordDatabase::keys()
{
    if (!m_db || cutShort())
        return std::nullopt;
    sqlite3_stmt *stmt = nullptr;
    if (!prepare(&stmt, "SELECT key FROM records ORDER BY key"))
        return std::nullopt;
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        out.append(columnText(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        fail("keys");
        return std::nullopt;
    }
    return out;
}

std::optional<QList<QPair<QString, QByteArray>>> RecordDatabase::entries()
{
    if (!m_db || cutShort())
        return std::nullopt;
    sqlite3_stmt *stmt = nullptr;
    if (!prepare(&stmt, "SELECT key, value FROM records ORDER BY key"))
        return std::nullopt;
    QList<QPair<QString, QByteArray>> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        out.append({columnText(stmt, 0), columnBlob(stmt, 1)});
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        fail("values");
        return std::nullopt;
    }
    return out;
}

} // namespace pagora::storage
