/*
 * Runs SQL on one SQLite connection shared by threads and turns result rows into maps of QVariant.
 * exec() and query() go through run(), which prepares, binds, steps and finalizes one statement;
 * one() and scalar() build on query(), while script() handles batches without parameters. The
 * mutex is recursive because locked methods call each other and because a Transaction keeps it
 * while its thread makes further calls. Without an open connection, calls fail or return empty
 * values.
 */
#include "lib/Database.h"

#include "lib/StoreLog.h"

#include <sqlite3.h>

namespace pagora::store {

Database::~Database()
{
    close();
}

bool Database::open(const QString &path, QString *error)
{
    std::lock_guard lock(m_mutex);
    // A connection that is already open is closed first, so a second open() switches databases.
    close();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        // SQLite can hand back a handle even when opening fails. It carries the error text, so it
        // is read first and released here.
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    script(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;"));
    return true;
}

void Database::close()
{
    std::lock_guard lock(m_mutex);
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::script(const QString &sql)
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    char *message = nullptr;
    // Execution stops at the first failing statement, and nothing here undoes the ones before it.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        qCWarning(lcStore) << "sql script failed:" << (message ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Picks the SQLite storage class from the QVariant's type; index counts from 1. An invalid value
// becomes NULL, and types without their own case, such as QString, are stored as text.
static bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        // This buffer is gone before the statement is stepped, so SQLITE_TRANSIENT makes SQLite
        // take a copy.
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

// Follows the type of the stored value, so one column can give different QVariant types in
// different rows.
static QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant();
    }
}

bool Database::run(const QString &sql, const QVariantList &params, std::vector<Row> *rows)
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // Compiles only the first statement of the text; batches belong in script().
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        qCWarning(lcStore) << "sql prepare failed:" << sqlite3_errmsg(m_db);
        return false;
    }
    bool ok = true;
    // A surplus parameter fails the bind, while a placeholder without one stays NULL.
    for (int i = 0; i < params.size() && ok; ++i)
        ok = bindValue(stmt, i + 1, params.at(i));
    if (!ok)
        qCWarning(lcStore) << "sql bind failed:" << sqlite3_errmsg(m_db);
    while (ok) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            qCWarning(lcStore) << "sql step failed:" << sqlite3_errmsg(m_db);
            ok = false;
            break;
        }
        // Stepping continues even when no rows are wanted, so the statement runs to its end. Of
        // two columns with the same name the later one remains, so joins need aliases.
        if (rows) {
            Row row;
            const int count = sqlite3_column_count(stmt);
            for (int c = 0; c < count; ++c)
                row.insert(QString::fromUtf8(sqlite3_column_name(stmt, c)), columnValue(stmt, c));
            rows->push_back(std::move(row));
        }
    }
    // Reached after bind and step failures too; an unfinalized statement would keep its resources
    // on the connection.
    sqlite3_finalize(stmt);
    return ok;
}

bool Database::exec(const QString &sql, const QVariantList &params)
{
    return run(sql, params, nullptr);
}

std::vector<Row> Database::query(const QString &sql, const QVariantList &params)
{
    std::vector<Row> rows;
    run(sql, params, &rows);
    return rows;
}

Row Database::one(const QString &sql, const QVariantList &params)
{
    const auto rows = query(sql, params);
    return rows.empty() ? Row() : rows.front();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    std::lock_guard lock(m_mutex);
    const auto rows = query(sql, params);
    // A Row is sorted by column name, so select a single column to be sure which value comes back.
    if (rows.empty() || rows.front().isEmpty())
        return QVariant();
    return rows.front().first();
}

// Another thread's insert can change this value, so hold a Transaction or mutex() across the
// insert and this call.
qint64 Database::lastInsertId()
{
    std::lock_guard lock(m_mutex);
    return m_db ? qint64(sqlite3_last_insert_rowid(m_db)) : 0;
}

int Database::changes()
{
    std::lock_guard lock(m_mutex);
    return m_db ? sqlite3_changes(m_db) : 0;
}

// The lock is taken before BEGIN, so no other thread's statement can slip into the transaction.
Database::Transaction::Transaction(Database &db)
    : m_db(db), m_lock(db.m_mutex)
{
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Database::Transaction::~Transaction()
{
    // Members are destroyed after this body, so the rollback still runs under m_lock.
    if (!m_done)
        m_db.exec(QStringLiteral("ROLLBACK"));
}

bool Database::Transaction::commit()
{
    m_done = true;
    return m_db.exec(QStringLiteral("COMMIT"));
}

} // namespace pagora::store
