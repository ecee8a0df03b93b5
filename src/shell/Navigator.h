#pragma once

#include "shell/Route.h"
#include "shell/RouteDefinition.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// A stack of routes (name, arguments, the registrations of its binding). It knows route names and
// screen URLs, never screens themselves; a QML StackView (NavigatorStack.qml) mirrors it through
// stackChanged(). The application's root navigator is instance(); a screen that hosts its own
// stack (the home tabs) may make another one.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap currentArguments READ currentArguments NOTIFY currentChanged)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged)

public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // The application's navigator (the one the Routing helpers act on).
    static Navigator *instance();

    // The named routes this navigator can enter; child navigators fall back to the root's table.
    void setRoutes(const QList<RouteDefinition> &routes);
    const RouteDefinition *definition(const QString &name) const;
    QStringList routeNames() const;

    QString currentRoute() const;
    QVariantMap currentArguments() const;
    int depth() const { return int(m_stack.size()); }
    const QList<Route> &stack() const { return m_stack; }
    QStringList stackNames() const;

    // Pushes a named route; false (and nothing changes) for an unknown name.
    Q_INVOKABLE bool pushNamed(const QString &name, const QVariantMap &arguments = {});
    // Removes routes from the top while `predicate` is false for them (all of them without a
    // predicate), then pushes the named route.
    bool pushNamedAndRemoveUntil(const QString &name, const RoutePredicate &predicate = {},
                                 const QVariantMap &arguments = {});
    // Replaces the top route by the named one.
    Q_INVOKABLE bool pushReplacementNamed(const QString &name, const QVariantMap &arguments = {});
    // Pushes an unnamed route showing `screen`; `binding` (optional) is scoped to it like a
    // named route's.
    void pushScreen(const QUrl &screen, const QVariantMap &arguments = {},
                    const std::function<void()> &binding = {},
                    const ControllerResolver &controller = {});
    Q_INVOKABLE void pushScreenUrl(const QUrl &screen, const QVariantMap &arguments = {});
    // Pops the top route; the last route is never popped (false then).
    Q_INVOKABLE bool pop();
    // Pops until `predicate` holds for the top route (or one route is left).
    void popUntil(const RoutePredicate &predicate);
    // Pops to the topmost route with that name; false when the stack holds none.
    Q_INVOKABLE bool popUntilNamed(const QString &name);
    bool contains(const QString &name) const;

    // Empties the stack, releasing every route's registrations (tests, shutdown).
    void clear();

    // How long a leaving route's controllers stay alive after onClose(), so its screen can slide
    // out; 0 deletes them on the next event-loop turn.
    void setReleaseDelayMs(int ms) { m_releaseDelayMs = ms; }
    int releaseDelayMs() const { return m_releaseDelayMs; }

    // For the QML mirror.
    Q_INVOKABLE QVariantMap routeAt(int index) const;
    Q_INVOKABLE QVariantList routes() const;

signals:
    void currentChanged();
    // Keep the lowest `keep` routes, then push `pushed` (an empty map: push nothing).
    void stackChanged(int keep, const QVariantMap &pushed);
    // Asks the home screen's tab bar to show the given tab (sign-out returns to tab 0).
    void homeTabRequested(int index);

private:
    // Cuts the stack down to `keep` routes, then pushes `route` when given, runs its binding and
    // resolves the controller its screen is given.
    void transition(int keep, const Route *route, const std::function<void()> &binding,
                    const ControllerResolver &controller);
    int keepCount(const RoutePredicate &predicate) const;

    QList<RouteDefinition> m_routes;
    QList<Route> m_stack;
    int m_nextId = 1;
    int m_releaseDelayMs = 0;
};

} // namespace pagora::shell
