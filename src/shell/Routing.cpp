/*
 * Steers the root navigator by route name for the rest of the client. The functions that take a
 * `nearest` navigator act on that one and use the root when it is null.
 */
#include "shell/Routing.h"

#include "shell/Navigator.h"

namespace pagora::shell {

namespace {
const QString kSplash = QStringLiteral("/");
const QString kHome = QStringLiteral("/Home");
} // namespace

void Routing::pgPushNamedAndRemoveUntil(const RoutePredicate &predicate)
{
    // The caller chooses only what stays below; the route entered is fixed.
    Navigator::instance()->pushNamedAndRemoveUntil(kSplash, predicate);
}

void Routing::afterSignOut()
{
    Navigator *nav = Navigator::instance();
    if (nav->currentRoute() == kSplash) {
        nav->pushNamed(kHome);
        return;
    }
    // With "/", "/Home", "/Reader" on the stack this pops only "/Reader"; the surviving home route
    // may show another tab, hence the signal.
    if (nav->popUntilNamed(kHome)) {
        emit nav->homeTabRequested(0);
        return;
    }
    // Without a predicate the whole stack is replaced.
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
