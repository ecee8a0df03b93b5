/*
 * Gives QML the shell's navigation functions as thin forwards, so a call from a screen and a call
 * from C++ take the same path. Only a JavaScript predicate needs real work: it is wrapped as a
 * RoutePredicate.
 */
#include "shell/RoutingQml.h"

#include "shell/Navigator.h"
#include "shell/Routing.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace pagora::shell {

RoutingQml::RoutingQml(QObject *parent)
    : QObject(parent)
{
}

RoutingQml *RoutingQml::create(QQmlEngine *, QJSEngine *)
{
    return new RoutingQml;
}

Navigator *RoutingQml::root() const
{
    Navigator *nav = Navigator::instance();
    // The navigator belongs to C++; this keeps the JavaScript collector from deleting it once QML
    // lets go of it.
    QJSEngine::setObjectOwnership(nav, QJSEngine::CppOwnership);
    return nav;
}

bool RoutingQml::pgPushNamed(const QString &name, const QVariantMap &arguments)
{
    // The shell:: prefix picks the free function; without it this method would call itself.
    return shell::pgPushNamed(name, arguments);
}

bool RoutingQml::pgPushNamedAndRemoveUntil(const QString &name, const QJSValue &predicate,
                                           const QVariantMap &arguments)
{
    RoutePredicate test;
    // Anything not callable, such as the default undefined value, leaves the test empty, so every
    // earlier route is removed.
    if (predicate.isCallable()) {
        QPointer<QJSEngine> engine = qjsEngine(this);
        test = [predicate, engine](const Route &route) {
            QJSValue fn = predicate;
            if (!engine)
                return false;
            QJSValue arg = engine->toScriptValue(
                QVariantMap{{QStringLiteral("name"), route.name},
                            {QStringLiteral("arguments"), route.arguments}});
            return fn.call({arg}).toBool();
        };
    }
    return shell::pgPushNamedAndRemoveUntil(name, test, arguments);
}

void RoutingQml::pgPushNamedReplacement()
{
    shell::pgPushNamedReplacement();
}

void RoutingQml::pushNewScreen(const QUrl &screen, const QVariantMap &arguments, Navigator *nearest)
{
    shell::pushNewScreen(nearest, arguments, screen);
}

bool RoutingQml::pop(Navigator *nearest)
{
    return pgPop(nearest);
}

} // namespace pagora::shell
