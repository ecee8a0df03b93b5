#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>
#include <vector>

struct sqlite3;

namespace pagora::store {

// One row of a query: column name -> value (integer, double, text, blob or null).
using Row = QVariantMap;

// The service's SQLite database. One connection shared by the server threads; every call takes
// the connection lock, and a Transaction holds it across several calls. Values reach SQL only
// as bound parameters.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool open(const QString &path, QString *error);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs a statement with bound parameters (? placeholders, in order).
    // Returns false (and logs) on failure.
    bool exec(const QString &sql, const QVariantList &params = {});
    // Runs several statements without parameters (schema scripts).
    bool script(const QString &sql);
    std::vector<Row> query(const QString &sql, const QVariantList &params = {});
    // First row, or an empty map.
    Row one(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertId();
    int changes();

    std::recursive_mutex &mutex() { return m_mutex; }

    // Holds the connection lock and an SQL transaction; rolls back unless committed.
    class Transaction
    {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool commit();

    private:
        Database &m_db;
        std::unique_lock<std::recursive_mutex> m_lock;
        bool m_done = false;
    };

private:
    bool run(const QString &sql, const QVariantList &params, std::vector<Row> *rows);

    sqlite3 *m_db = nullptr;
    std::recursive_mutex m_mutex;
};

} // namespace pagora::store
