#include "shell/RouteHost.h"

#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QHash>
#include <QPointer>

Q_LOGGING_CATEGORY(lcRouteHost, "pagora.shell.routehost")

namespace pagora::shell {

namespace {

// The newest host of each route. While one screen slides out and its successor slides in (the
// home screen replaced by a new home screen), both hosts show the same route and share its
// controller (the binding keeps the one registered); the registrations belong to the newest
// host, so the one leaving cannot take the controller away from the one staying.
QHash<QString, QPointer<RouteHost>> &newestHosts()
{
    static QHash<QString, QPointer<RouteHost>> hosts;
    return hosts;
}

} // namespace

RouteHost::RouteHost(QQuickItem *parent)
    : QQuickItem(parent)
{
}

RouteHost::~RouteHost()
{
    // Silent, since a listener would otherwise read a host that is being destroyed.
    tearDown(false);
}

void RouteHost::setRoute(const QString &route)
{
    if (m_route == route)
        return;
    // The old route's screen and registrations go under the old name.
    if (m_complete)
        tearDown(true);
    m_route = route;
    emit routeChanged();
    if (m_complete)
        build();
}

void RouteHost::setArguments(const QVariantMap &arguments)
{
    if (m_arguments == arguments)
        return;
    // Only build() reads the arguments, so new ones take effect at the next build: set them before
    // changing the route.
    m_arguments = arguments;
    emit argumentsChanged();
}

void RouteHost::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    build();
}

void RouteHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitScreen();
}

void RouteHost::fitScreen()
{
    if (!m_screen)
        return;
    m_screen->setPosition(QPointF(0, 0));
    m_screen->setSize(size());
}

void RouteHost::build()
{
    if (m_route.isEmpty())
        return;
    const RouteDefinition *def = Navigator::instance()->definition(m_route);
    QQmlEngine *engine = qmlEngine(this);
    if (def && def->screen.isEmpty())
        return; // a route whose screen is not there yet shows nothing
    if (!def || !engine) {
        qCWarning(lcRouteHost) << "cannot host route" << m_route << (def ? "outside QML" : "(unknown)");
        return;
    }
    ServiceRegistry *registry = ServiceRegistry::instance();
    QPointer<RouteHost> &newest = newestHosts()[m_route];
    if (newest && newest != this)
        m_registrations = std::exchange(newest->m_registrations, {});
    newest = this;
    // As the navigator does: the binding, then the controller resolved while still recording, so
    // what a lazily made controller registers is released with the host.
    QStringList made;
    registry->beginRecording(&made);
    if (def->binding)
        def->binding();
    if (def->controller) {
        m_controller = def->controller(m_arguments);
        if (!m_controller)
            qCWarning(lcRouteHost) << "route" << m_route << "has no registered controller";
    }
    registry->endRecording();
    m_registrations += made;

    QQmlComponent component(engine, def->screen, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        qCWarning(lcRouteHost) << "screen of" << m_route << "did not load:" << component.errorString();
        return;
    }
    QObject *object = component.beginCreate(qmlContext(this));
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        qCWarning(lcRouteHost) << "screen of" << m_route << "is not an item";
        return;
    }
    QVariantMap initial;
    if (m_controller && item->metaObject()->indexOfProperty("controller") >= 0)
        initial.insert(QStringLiteral("controller"), QVariant::fromValue<QObject *>(m_controller.data()));
    component.setInitialProperties(item, initial);
    item->setParentItem(this);
    component.completeCreate();
    m_screen = item;
    fitScreen();
    emit screenChanged();
    connectWatched();
}

void RouteHost::setWatch(const QStringList &names)
{
    if (m_watch == names)
        return;
    m_watch = names;
    emit watchChanged();
    connectWatched();
}

void RouteHost::connectWatched()
{
    for (const QMetaObject::Connection &c : std::exchange(m_watchConnections, {}))
        disconnect(c);
    if (!m_controller)
        return;
    const QMetaObject *meta = m_controller->metaObject();
    // The notify signals are known only at run time, so the slot is needed as a QMetaMethod too.
    // The compiler does not check this string: it must follow a rename of the slot.
    const QMetaMethod report = metaObject()->method(metaObject()->indexOfSlot("reportWatchedSender()"));
    for (const QString &name : std::as_const(m_watch)) {
        const int index = meta->indexOfProperty(name.toUtf8().constData());
        if (index < 0) {
            qCWarning(lcRouteHost) << "route" << m_route << "has no controller property" << name;
            continue;
        }
        const QMetaProperty property = meta->property(index);
        // Without a notify signal, a property is read once below and again only when another
        // watched property's signal fires.
        if (property.hasNotifySignal()) {
            m_watchConnections.append(connect(m_controller.data(), property.notifySignal(), this, report));
        }
        reportWatched(name);
    }
}

void RouteHost::reportWatchedSender()
{
    // One notify signal may stand for several properties: report every watched one.
    for (const QString &name : std::as_const(m_watch))
        reportWatched(name);
}

void RouteHost::reportWatched(const QString &name)
{
    if (!m_controller)
        return;
    const QVariant value = m_controller->property(name.toUtf8().constData());
    // Two watched properties sharing one signal make two connections, so the slot runs twice; the
    // second run finds equal values and emits nothing.
    if (m_watchedValues.contains(name) && m_watchedValues.value(name) == value)
        return;
    // Stored before the emit, so a handler that causes another report does not get the same value
    // again.
    m_watchedValues.insert(name, value);
    emit controllerPropertyChanged(name, value);
}

bool RouteHost::call(const QString &method)
{
    if (!m_controller)
        return false;
    return QMetaObject::invokeMethod(m_controller.data(), method.toUtf8().constData());
}

void RouteHost::tearDown(bool notify)
{
    const bool had = m_screen || m_controller;
    delete m_screen.data();
    m_screen = nullptr;
    for (const QMetaObject::Connection &c : std::exchange(m_watchConnections, {}))
        disconnect(c);
    m_watchedValues.clear();
    m_controller = nullptr;
    auto newest = newestHosts().find(m_route);
    if (newest != newestHosts().end() && (newest.value() == this || !newest.value()))
        newestHosts().erase(newest);
    if (!m_registrations.isEmpty())
        ServiceRegistry::instance()->release(std::exchange(m_registrations, {}), 0);
    if (had && notify)
        emit screenChanged();
}

} // namespace pagora::shell
