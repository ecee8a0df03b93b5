#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace pagora::shell {

// One entry of the route table: the route name, the screen it shows (a QML file URL) and the
// binding that registers the screen's controllers when the route is entered (may be empty).
struct RouteDefinition
{
    QString name;
    QUrl screen;
    std::function<void()> binding;
};

} // namespace pagora::shell
