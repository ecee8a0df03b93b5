/*
 * Turns sign-in, sign-out and plain navigation calls into operations on a Navigator's stack, the
 * root one unless a nearer one is given. The screen to return to travels as a nested map in route
 * arguments: signInReturningTo() builds it, afterSignIn() hands the inner map on to "/", and
 * returnAfterSignIn() unpacks it. An absent or nameless return target simply leaves the user where
 * the start ended.
 */
#include "shell/Routing.h"

#include "shell/Navigator.h"
#include "shell/RouteArgs.h"

namespace pagora::shell {

namespace {
const QString kSplash = QStringLiteral("/");
const QString kHome = QStringLiteral("/Home");
} // namespace

void Routing::pgPushNamedAndRemoveUntil(const RoutePredicate &predicate)
{
    Navigator::instance()->pushNamedAndRemoveUntil(kSplash, predicate);
}

void Routing::afterSignIn(const QVariantMap &returnTo)
{
    QVariantMap arguments;
    // A map without a name is dropped, so "/" is then entered with empty arguments.
    if (!returnTo.value(RouteArgs::returnName).toString().isEmpty())
        arguments.insert(RouteArgs::returnTo, returnTo);
    Navigator::instance()->pushNamedAndRemoveUntil(kSplash, {}, arguments);
}

void Routing::returnAfterSignIn(const QVariantMap &startArguments)
{
    const QVariantMap returnTo = startArguments.value(RouteArgs::returnTo).toMap();
    const QString name = returnTo.value(RouteArgs::returnName).toString();
    // Only over home: a return to the start or to a sign-in screen would go round in a circle.
    if (name.isEmpty() || name == kSplash || name == kHome || name == QStringLiteral("/Login"))
        return;
    Navigator::instance()->pushNamed(name, returnTo.value(RouteArgs::returnArguments).toMap());
}

QVariantMap Routing::signInReturningTo(const QString &name, const QVariantMap &arguments)
{
    // For "/Reader" the result is {returnTo: {name: "/Reader", arguments: {...}}}; afterSignIn()
    // takes only the inner map and wraps it again.
    return {{RouteArgs::returnTo, QVariantMap{{RouteArgs::returnName, name}, {RouteArgs::returnArguments, arguments}}}};
}

void Routing::afterSignOut()
{
    Navigator *nav = Navigator::instance();
    if (nav->currentRoute() == kSplash) {
        nav->pushNamed(kHome);
        return;
    }
    if (nav->popUntilNamed(kHome)) {
        // The existing home route is kept rather than entered anew, so its tab has to be asked for
        // separately.
        emit nav->homeTabRequested(0);
        return;
    }
    nav->pushNamedAndRemoveUntil(kHome);
}

bool pgPushNamed(const QString &name, const QVariantMap &arguments)
{
    return Navigator::instance()->pushNamed(name, arguments);
}

bool pgPushNamedAndRemoveUntil(const QString &name, const RoutePredicate &predicate,
                               const QVariantMap &arguments)
{
    return Navigator::instance()->pushNamedAndRemoveUntil(name, predicate, arguments);
}

void pgPushNamedReplacement()
{
    Navigator *nav = Navigator::instance();
    // Without this check, a repeated call would replace "/Home" by a new "/Home" route.
    if (nav->currentRoute() == kHome)
        return;
    nav->pushReplacementNamed(kHome);
}

void pushNewScreen(Navigator *nearest, const QVariantMap &arguments, const QUrl &screen)
{
    (nearest ? nearest : Navigator::instance())->pushScreen(screen, arguments);
}

bool pgPop(Navigator *nearest)
{
    return (nearest ? nearest : Navigator::instance())->pop();
}

} // namespace pagora::shell
