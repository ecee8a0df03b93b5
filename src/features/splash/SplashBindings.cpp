/*
 * Registers a new splash or introduction controller with the service registry, one for each route,
 * when the matching function is called.
 */
#include "features/splash/SplashBindings.h"

#include "features/splash/IntroController.h"
#include "features/splash/SplashController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::splash {

void SplashBindings::dependencies()
{
    shell::ServiceRegistry::instance()->put(new SplashController);
}

void SplashBindings::intro()
{
    shell::ServiceRegistry::instance()->put(new IntroController);
}

} // namespace pagora::splash
