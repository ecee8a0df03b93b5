#pragma once

#include "shell/RouteDefinition.h"
#include "shell/ServiceRegistry.h"

namespace pagora::shell {

// The route-table form of "this screen's controller is the registered T":
//   {"/Login", featureScreen("LoginScreen"), &AuthBindings::login, controllerOf<LoginController>()}
// The lookup runs after the route's binding, so a lazily put controller is made for its screen.
template<class T> ControllerResolver controllerOf(const QString &tag = {})
{
    return [tag](const QVariantMap &) -> QObject * { return ServiceRegistry::instance()->find<T>(tag); };
}

} // namespace pagora::shell
