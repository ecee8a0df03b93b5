/*
 * Registers a factory for page controllers, which the later lookup relies on, and starts the page
 * it finds with the route's arguments.
 */
#include "features/bookspage/BooksPageBinding.h"

#include "features/bookspage/BooksPageController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::bookspage {

void BooksPageBinding::dependencies()
{
    shell::ServiceRegistry::instance()->create<BooksPageController>(
        std::function<BooksPageController *()>([] { return new BooksPageController; }));
}

QObject *BooksPageBinding::controller(const QVariantMap &arguments)
{
    auto *page = shell::ServiceRegistry::instance()->find<BooksPageController>();
    // When the lookup finds nothing, null goes back to the caller.
    if (page)
        page->open(arguments);
    return page;
}

} // namespace pagora::bookspage
