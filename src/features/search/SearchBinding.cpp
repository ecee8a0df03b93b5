/*
 * Creates the search controller and hands it to the service registry on each call.
 */
#include "features/search/SearchBinding.h"

#include "features/search/SearchController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::search {

void SearchBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new SearchController);
}

} // namespace pagora::search
