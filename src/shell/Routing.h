#pragma once

#include "shell/Route.h"

#include <QUrl>
#include <QVariantMap>

namespace pagora::shell {

class Navigator;

// The navigation operations the rest of the client calls. All act on the application's root
// navigator, except pushNewScreen, which takes the nearest one.
class Routing
{
public:
    // Pushes "/" and removes every earlier route for which `predicate` is false, from the top
    // down, stopping at the first for which it holds; without a predicate all are removed.
    static void pgPushNamedAndRemoveUntil(const RoutePredicate &predicate = {});

    // After a sign-in: the start runs again for the new account, from "/" with nothing under it.
    // `returnTo` ({name, arguments}, see RouteArgs::returnTo) is the screen the sign-in was asked
    // from; the start comes back to it once it has settled on "/Home".
    static void afterSignIn(const QVariantMap &returnTo = {});
    // The start has settled on "/Home": back to the screen a sign-in was asked from, if the start
    // was entered with one (its arguments are `startArguments`).
    static void returnAfterSignIn(const QVariantMap &startArguments);
    // The arguments that ask "/Login" to come back to `name` (with `arguments`) after sign-in.
    static QVariantMap signInReturningTo(const QString &name, const QVariantMap &arguments);

    // After a local sign-out: on "/" push "/Home"; otherwise pop back to "/Home" and ask the home
    // tab bar for its first tab. With no "/Home" on the stack, "/Home" becomes the only route.
    static void afterSignOut();
};

// Pushes the named route on top of the current one.
bool pgPushNamed(const QString &name, const QVariantMap &arguments = {});
// As Routing::pgPushNamedAndRemoveUntil, for any named route.
bool pgPushNamedAndRemoveUntil(const QString &name, const RoutePredicate &predicate = {},
                               const QVariantMap &arguments = {});
// Replaces the current route by "/Home"; nothing happens when "/Home" is already current.
void pgPushNamedReplacement();
// Pushes an unnamed route showing `screen` on `nearest` (the root navigator when null).
void pushNewScreen(Navigator *nearest, const QVariantMap &arguments, const QUrl &screen);
// Goes back one route on `nearest` (the root navigator when null).
bool pgPop(Navigator *nearest = nullptr);

} // namespace pagora::shell
