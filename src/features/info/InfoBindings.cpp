/*
 * Registers one factory per information route with the ServiceRegistry through lazyPut. The
 * lambdas are handed over, not called here, so registering a route builds no controller by itself.
 * The controllers are made without a QObject parent, so no parent deletes them.
 */
#include "features/info/InfoBindings.h"

#include "features/info/AboutUsController.h"
#include "features/info/ContactUsController.h"
#include "features/info/SupportController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::info {

void InfoBindings::aboutUs()
{
    shell::ServiceRegistry::instance()->lazyPut<AboutUsController>(
        std::function<AboutUsController *()>([] { return new AboutUsController; }));
}

void InfoBindings::contactUs()
{
    shell::ServiceRegistry::instance()->lazyPut<ContactUsController>(
        std::function<ContactUsController *()>([] { return new ContactUsController; }));
}

void InfoBindings::support()
{
    shell::ServiceRegistry::instance()->lazyPut<SupportController>(
        std::function<SupportController *()>([] { return new SupportController; }));
}

} // namespace pagora::info
