/*
 * Creates a new TabBarController on each call and puts it in the ServiceRegistry.
 */
#include "features/home/TabBarBinding.h"

#include "features/home/TabBarController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::home {

void TabBarBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new TabBarController);
}

} // namespace pagora::home
