#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {

// Shows a named route's screen inside another screen instead of on a navigator's stack (the home
// screen's floating store search). The route's binding runs when the host is built and its
// registrations are released when the host goes away; the screen is created with its route's
// controller. The holder follows named properties of that controller (`watch`) and calls its
// invokable methods by name (`call`), so neither side needs the other's types.
class RouteHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments WRITE setArguments NOTIFY argumentsChanged)
    Q_PROPERTY(QQuickItem *screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QObject *controller READ controller NOTIFY screenChanged)
    Q_PROPERTY(QStringList watch READ watch WRITE setWatch NOTIFY watchChanged)

public:
    explicit RouteHost(QQuickItem *parent = nullptr);
    ~RouteHost() override;

    QString route() const { return m_route; }
    void setRoute(const QString &route);
    QVariantMap arguments() const { return m_arguments; }
    void setArguments(const QVariantMap &arguments);
    QQuickItem *screen() const { return m_screen; }
    QObject *controller() const { return m_controller; }
    QStringList watch() const { return m_watch; }
    void setWatch(const QStringList &names);

    // Calls the hosted controller's invokable method `method` (no arguments). False when there
    // is no controller or no such method.
    Q_INVOKABLE bool call(const QString &method);

signals:
    void routeChanged();
    void argumentsChanged();
    void screenChanged();
    void watchChanged();
    // A watched property of the hosted controller has this value (once when the screen is built,
    // then on every change).
    void controllerPropertyChanged(const QString &name, const QVariant &value);

private slots:
    void reportWatchedSender();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void build();
    void tearDown(bool notify);
    void fitScreen();
    void connectWatched();
    void reportWatched(const QString &name);

    QString m_route;
    QVariantMap m_arguments;
    QPointer<QQuickItem> m_screen;
    QPointer<QObject> m_controller;
    QStringList m_registrations;
    QStringList m_watch;
    QList<QMetaObject::Connection> m_watchConnections;
    QVariantMap m_watchedValues;
    bool m_complete = false;
};

} // namespace pagora::shell
