#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace pagora::shell {

// Finds the controller a route's screen is given, once the route's binding has run; it sees the
// route's arguments (for a controller registered under a tag taken from them).
using ControllerResolver = std::function<QObject *(const QVariantMap &arguments)>;

// One entry of the route table: the route name, the screen it shows (a QML file URL), the binding
// that registers the screen's controllers when the route is entered (may be empty), and the
// controller handed to the screen as its required property `controller` (may be empty: the
// screen then takes none). See controllerOf() in ControllerOf.h.
struct RouteDefinition
{
    QString name;
    QUrl screen;
    std::function<void()> binding;
    ControllerResolver controller;
};

} // namespace pagora::shell
