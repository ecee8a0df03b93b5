#include "features/splash/SplashBindings.h"

#include "features/splash/SplashController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::splash {

void SplashBindings::dependencies()
{
    shell::ServiceRegistry::instance()->put(new SplashController);
}

} // namespace pagora::splash
