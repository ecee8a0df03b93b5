/*
 * Creates the library controller and puts it in the shared service registry for others to find.
 */
#include "features/library/LibraryBinding.h"

#include "features/library/LibraryController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::library {

void LibraryBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new LibraryController);
}

} // namespace pagora::library
