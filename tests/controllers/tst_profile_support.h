#pragma once

// Shared set-up of the profile and settings tests: the sign-in fixture (a real pagora-store, fresh
// stores, the start-up controllers, virtual time) plus signing the demo account in.

#include "tst_login_support.h"

#include "support/Await.h"

namespace pagora::test {

class ProfileFixture : public AuthFixture
{
public:
    ProfileFixture()
    {
        ownRoutes << QStringLiteral("/ProfileTab") << QStringLiteral("/EditProfile") << QStringLiteral("/Settings");
    }

    shell::AuthController *auth() const { return shell::ServiceRegistry::instance()->find<shell::AuthController>(); }

    // Signs the demo account in as the client does after a sign-in: the token in the settings,
    // the profile fetched. True when the profile arrived.
    bool signIn()
    {
        const QString token = store->signInDemo();
        if (token.isEmpty())
            return false;
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
        auth()->checkToken();
        return test::await(auth()->getProfile()) && auth()->isLoggedIn();
    }
};

} // namespace pagora::test
