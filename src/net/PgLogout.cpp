/*
 * Overwrites the three stored entries with empty strings first, so the hook, run last, starts only
 * after the session data is replaced.
 */
#include "net/PgLogout.h"

#include "net/ServiceContext.h"
#include "storage/SettingsStore.h"

namespace pagora::net {

void pgLogout()
{
    auto *settings = storage::SettingsStore::instance();
    settings->setValue(QStringLiteral("Token"), QString());
    settings->setValue(QStringLiteral("UserInfo"), QString());
    settings->setValue(QStringLiteral("Basket"), QString());
    ServiceContext::instance().runSignOutHook();
}

} // namespace pagora::net
