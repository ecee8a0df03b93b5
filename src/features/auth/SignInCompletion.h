#pragma once

#include <QVariantMap>

#include "shell/auth/LoginModel.h"

#include <QColor>
#include <QString>

namespace pagora::auth {

// What a successful sign-in or registration leaves behind: the token and the user in the
// settings, the reader's copy through AccountController.setResInCache, the welcome message, and
// the splash flow run again from "/" with every other route removed.
class SignInCompletion
{
public:
    // `returnTo`: the screen the sign-in was asked from (RouteArgs::returnTo), come back to after.
    static void apply(const shell::LoginModel &answer, const QString &phone, const QVariantMap &returnTo = {});
    // The token and user only (the password reset goes on to the profile itself).
    static void store(const shell::LoginModel &answer, const QString &phone);
    static void welcome();
    // The welcome's background: dark, to read on the splash screen it shows over.
    static QColor welcomeColor();
    // Said when the token could not be kept anywhere (keyring and file refused it): the sign-in
    // lasts for this run only.
    static QString notKeptText();

private:
    static constexpr int kAfterWelcomeMs = 600;
    static constexpr int kKeyringWriteBoundMs = 10000;
    static void tellWhenNotKept();
};

} // namespace pagora::auth
