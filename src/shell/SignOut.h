#pragma once

#include <QFuture>

namespace pagora::shell {

// The one place that forgets a sign-in on this device. Every path that signs out (a 400/401
// answer, the profile tab's sign-out, deleting all data) goes through here, so no copy of the
// access token stays behind in the settings, the keyring or the owner-only secrets file, and the
// next start asks to sign in. Neither operation navigates; callers do that themselves.
class SignOut
{
public:
    // Empties "Token", "UserInfo" and "Basket" (the token's secret is removed, not overwritten),
    // removes the reader's token (the "auth" record's secret) and stops sending it, then runs
    // AuthController::checkToken(). The future finishes once the secrets are gone from their
    // store and the settings file is written.
    static QFuture<void> forgetToken();

    // Only the reader's token: the "auth" record's secret is removed and no longer sent. Deleting
    // all local data uses this alone, since "Token" is a key-value setting that stays.
    static QFuture<void> forgetReaderToken();

    // forgetToken(), and the record collection "auth" (user, phone, cached library) deleted.
    static QFuture<void> deleteAuthCollection();
};

} // namespace pagora::shell
