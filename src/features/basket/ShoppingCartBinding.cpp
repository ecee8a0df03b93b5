/*
 * Creates the basket controller and hands it to the service registry, where later lookups find it.
 */
#include "features/basket/ShoppingCartBinding.h"

#include "features/basket/ShoppingCartController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::basket {

void ShoppingCartBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new ShoppingCartController);
}

} // namespace pagora::basket
