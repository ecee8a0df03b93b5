/*
 * Puts a fresh bookmark controller into the service registry each time the route's dependencies
 * are set up.
 */
#include "features/bookmark/BookmarkBinding.h"

#include "features/bookmark/BookmarkController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::bookmark {

void BookmarkBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new BookmarkController);
}

} // namespace pagora::bookmark
