/*
 * Declares a stateless QML singleton whose read-only properties are backed by static getters, one
 * for each route-argument key.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// The route-argument keys of RouteArgs.h as the QML singleton "RouteArgs", e.g.
// Routing.pgPushNamed("/Reader", {[RouteArgs.book]: record}).
class RouteArgsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RouteArgs)
    QML_SINGLETON
    Q_PROPERTY(QString offline READ offline CONSTANT)
    Q_PROPERTY(QString screenType READ screenType CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString book READ book CONSTANT)
    Q_PROPERTY(QString bookToken READ bookToken CONSTANT)
    Q_PROPERTY(QString isPreview READ isPreview CONSTANT)
    Q_PROPERTY(QString token READ token CONSTANT)
    Q_PROPERTY(QString canBuy READ canBuy CONSTANT)
    Q_PROPERTY(QString index READ index CONSTANT)
    Q_PROPERTY(QString success READ success CONSTANT)

public:
    explicit RouteArgsQml(QObject *parent = nullptr);
    // The QML engine calls this factory when it first needs the singleton; both parameters go
    // unused, so forward declarations of their types are enough.
    static RouteArgsQml *create(QQmlEngine *, QJSEngine *);

    // A new key needs a constant in RouteArgs.h, a getter here and a property above. The
    // properties are CONSTANT, so a getter's result must not change while the program runs.
    static QString offline();
    static QString screenType();
    static QString phone();
    static QString book();
    static QString bookToken();
    static QString isPreview();
    static QString token();
    static QString canBuy();
    static QString index();
    static QString success();
};

} // namespace pagora::shell
