/*
 * Hands the service registry a factory that makes a new, parentless ReaderController on each call,
 * not a ready-made one.
 */
#include "features/reader/ReaderBindings.h"

#include "features/reader/ReaderController.h"
#include "shell/ServiceRegistry.h"

#include <functional>

namespace pagora::reader {

void ReaderBindings::dependencies()
{
    shell::ServiceRegistry::instance()->lazyPut<ReaderController>(
        std::function<ReaderController *()>([] { return new ReaderController; }));
}

} // namespace pagora::reader
