/*
 * Hands the constants of RouteArgs.h to QML, so both languages build and read argument maps with
 * the same strings.
 */
#include "shell/RouteArgsQml.h"

#include "shell/RouteArgs.h"

namespace pagora::shell {

RouteArgsQml::RouteArgsQml(QObject *parent)
    : QObject(parent)
{
}

RouteArgsQml *RouteArgsQml::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine that asks for the singleton becomes its owner.
    return new RouteArgsQml;
}

// Each getter returns the shared constant instead of a literal, so a key is spelled in one place.
QString RouteArgsQml::offline() { return RouteArgs::offline; }
QString RouteArgsQml::screenType() { return RouteArgs::screenType; }
QString RouteArgsQml::phone() { return RouteArgs::phone; }
QString RouteArgsQml::book() { return RouteArgs::book; }
QString RouteArgsQml::bookToken() { return RouteArgs::bookToken; }
QString RouteArgsQml::isPreview() { return RouteArgs::isPreview; }
QString RouteArgsQml::token() { return RouteArgs::token; }
QString RouteArgsQml::canBuy() { return RouteArgs::canBuy; }
QString RouteArgsQml::index() { return RouteArgs::index; }
QString RouteArgsQml::success() { return RouteArgs::success; }

} // namespace pagora::shell
