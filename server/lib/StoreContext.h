#pragma once

#include <QString>

#include <functional>
#include <mutex>

namespace pagora::store {

class Accounts;
class Catalogue;
class Database;
class FaultInjector;

// What the route groups share: the database, the catalogue, accounts, fault modes and the
// answer of the version check (switchable while running).
struct StoreContext
{
    StoreContext(Database &d, const Catalogue &c, Accounts &a, FaultInjector &f,
                 std::function<void(const QString &)> out)
        : db(d), catalogue(c), accounts(a), faults(f), console(std::move(out))
    {
    }

    Database &db;
    const Catalogue &catalogue;
    Accounts &accounts;
    FaultInjector &faults;
    std::function<void(const QString &)> console;

    QString versionState() const
    {
        std::lock_guard lock(m_versionMutex);
        return m_versionState;
    }
    void setVersionState(const QString &state)
    {
        std::lock_guard lock(m_versionMutex);
        m_versionState = state;
    }

private:
    mutable std::mutex m_versionMutex;
    QString m_versionState = QStringLiteral("up to date");
};

} // namespace pagora::store
