/*
 * Keeps a stack of routes and ties controllers to the route that registered them. Pushes, pops and
 * clear() work out how many routes stay and leave the change to transition(), which releases the
 * departing controllers, runs the new route's binding and then emits the signals. Named pushes
 * need a route table from setRoutes(), here or on the root navigator; an unknown name changes
 * nothing and returns false.
 */
#include "shell/Navigator.h"

#include "shell/ServiceRegistry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNavigator, "pagora.shell.navigator")

namespace pagora::shell {

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

Navigator::~Navigator() = default;

Navigator *Navigator::instance()
{
    // Allocated once and not deleted here, so static destruction at exit does not take it down.
    static Navigator *root = new Navigator;
    return root;
}

void Navigator::setRoutes(const QList<RouteDefinition> &routes)
{
    m_routes = routes;
}

const RouteDefinition *Navigator::definition(const QString &name) const
{
    for (const RouteDefinition &route : m_routes) {
        if (route.name == name)
            return &route;
    }
    // Other navigators fall back to the root's table; the test stops the root from calling itself
    // forever.
    if (this != instance())
        return instance()->definition(name);
    return nullptr;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const RouteDefinition &route : m_routes)
        names.append(route.name);
    return names;
}

QString Navigator::currentRoute() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().name;
}

QVariantMap Navigator::currentArguments() const
{
    return m_stack.isEmpty() ? QVariantMap() : m_stack.last().arguments;
}

QStringList Navigator::stackNames() const
{
    QStringList names;
    for (const Route &route : m_stack)
        names.append(route.name);
    return names;
}

bool Navigator::contains(const QString &name) const
{
    for (const Route &route : m_stack) {
        if (route.name == name)
            return true;
    }
    return false;
}

// Cuts the stack to `keep` routes, topmost first, then enters `route` if there is one. With three
// routes and keep 1, the third leaves, then the second. A pop passes a null route, and
// stackChanged then carries an empty map.
void Navigator::transition(int keep, const Route *route, const std::function<void()> &binding,
                           const ControllerResolver &controller)
{
    keep = qBound(0, keep, int(m_stack.size()));
    ServiceRegistry *registry = ServiceRegistry::instance();
    // Leaving routes release their controllers before the new route's binding runs, so a route
    // that replaces one of its own kind gets fresh controllers instead of the departing ones.
    while (m_stack.size() > keep) {
        const Route leaving = m_stack.takeLast();
        registry->release(leaving.registrations, m_releaseDelayMs);
    }
    QVariantMap pushed;
    if (route) {
        m_stack.append(*route);
        if (binding || controller) {
            QStringList keys;
            registry->beginRecording(&keys);
            if (binding)
                binding();
            // Resolved while recording, so what a lazily made controller registers in its
            // constructor goes with the route too.
            QObject *screenController = controller ? controller(route->arguments) : nullptr;
            registry->endRecording();
            if (controller && !screenController)
                qCWarning(lcNavigator) << "route" << route->name << "has no registered controller";
            // The binding may itself have navigated; attach the keys to the route it entered.
            for (Route &r : m_stack) {
                // Looked up by id, since a nested navigation may have moved or removed the entry
                // in m_stack. `route` itself points at the caller's copy and stays valid
                // throughout.
                if (r.id == route->id) {
                    r.registrations += keys;
                    r.controller = screenController;
                    pushed = r.toMap();
                }
            }
        }
        // Still empty when there was no binding or controller, or when the binding's own
        // navigation already took the route off the stack.
        if (pushed.isEmpty())
            pushed = route->toMap();
    }
    emit stackChanged(keep, pushed);
    emit currentChanged();
}

bool Navigator::pushNamed(const QString &name, const QVariantMap &arguments)
{
    return pushNamedAndRemoveUntil(name, [](const Route &) { return true; }, arguments);
}

// Counts from the top down to the first route the predicate accepts, which stays. With four routes
// and a match at index 1, keep falls from 4 to 2. No match or an empty predicate gives 0, so the
// whole stack goes.
int Navigator::keepCount(const RoutePredicate &predicate) const
{
    int keep = int(m_stack.size());
    while (keep > 0 && !(predicate && predicate(m_stack.at(keep - 1))))
        --keep;
    return keep;
}

bool Navigator::pushNamedAndRemoveUntil(const QString &name, const RoutePredicate &predicate,
                                        const QVariantMap &arguments)
{
    const RouteDefinition *def = definition(name);
    if (!def) {
        qCWarning(lcNavigator) << "unknown route" << name;
        return false;
    }
    Route route;
    route.id = m_nextId++;
    route.name = def->name;
    route.screen = def->screen;
    route.arguments = arguments;
    // Copied because `def` points into a route table that the binding could replace through
    // setRoutes() while it runs.
    const RouteDefinition entry = *def;
    transition(keepCount(predicate), &route, entry.binding, entry.controller);
    return true;
}

bool Navigator::pushReplacementNamed(const QString &name, const QVariantMap &arguments)
{
    const RouteDefinition *def = definition(name);
    if (!def) {
        qCWarning(lcNavigator) << "unknown route" << name;
        return false;
    }
    Route route;
    route.id = m_nextId++;
    route.name = def->name;
    route.screen = def->screen;
    route.arguments = arguments;
    const RouteDefinition entry = *def;
    // Three routes keep 2 and the new one becomes the third; on an empty stack qMax turns -1 into
    // 0 and this is a plain push. One transition means listeners see a single change.
    transition(qMax(0, depth() - 1), &route, entry.binding, entry.controller);
    return true;
}

// Needs no entry in the route table: the name is left unset, so such a route cannot be sought by
// name.
void Navigator::pushScreen(const QUrl &screen, const QVariantMap &arguments,
                           const std::function<void()> &binding, const ControllerResolver &controller)
{
    Route route;
    route.id = m_nextId++;
    route.screen = screen;
    route.arguments = arguments;
    transition(depth(), &route, binding, controller);
}

void Navigator::pushScreenUrl(const QUrl &screen, const QVariantMap &arguments)
{
    pushScreen(screen, arguments);
}

bool Navigator::pop()
{
    // The bottom route is never popped; false tells the caller that there was nothing to go back
    // to.
    if (m_stack.size() <= 1)
        return false;
    transition(depth() - 1, nullptr, {}, {});
    return true;
}

void Navigator::popUntil(const RoutePredicate &predicate)
{
    int keep = depth();
    // Stops at 1 where keepCount() goes to 0, so the bottom route survives even if nothing
    // matches.
    while (keep > 1 && !(predicate && predicate(m_stack.at(keep - 1))))
        --keep;
    if (keep != depth())
        transition(keep, nullptr, {}, {});
}

bool Navigator::popUntilNamed(const QString &name)
{
    // Checked first, because popUntil() with no match would strip the stack down to its bottom
    // route.
    if (!contains(name))
        return false;
    popUntil([&name](const Route &route) { return route.name == name; });
    return true;
}

void Navigator::clear()
{
    // An empty stack returns early, so no signals go out for a change that did not happen.
    if (m_stack.isEmpty())
        return;
    transition(0, nullptr, {}, {});
}

QVariantMap Navigator::routeAt(int index) const
{
    if (index < 0 || index >= m_stack.size())
        return {};
    return m_stack.at(index).toMap();
}

QVariantList Navigator::routes() const
{
    QVariantList list;
    for (const Route &route : m_stack)
        list.append(route.toMap());
    return list;
}

} // namespace pagora::shell
