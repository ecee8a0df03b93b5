/*
 * Forwards QML's lookups by class name and tag to the ServiceRegistry and keeps no state of its
 * own.
 */
#include "shell/RegistryQml.h"

#include "shell/ServiceRegistry.h"

namespace pagora::shell {

RegistryQml::RegistryQml(QObject *parent)
    : QObject(parent)
{
}

RegistryQml *RegistryQml::create(QQmlEngine *, QJSEngine *)
{
    // Made without a parent: the QML engine takes ownership of the singleton object it gets here.
    return new RegistryQml;
}

QObject *RegistryQml::find(const QString &className, const QString &tag)
{
    return ServiceRegistry::instance()->findByName(className, tag);
}

void RegistryQml::keepWhile(QObject *controller, QObject *screen)
{
    ServiceRegistry::keepWhile(controller, screen);
}

bool RegistryQml::isRegistered(const QString &className, const QString &tag) const
{
    return ServiceRegistry::instance()->isRegisteredByName(className, tag);
}

} // namespace pagora::shell
