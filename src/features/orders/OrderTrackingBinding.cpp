/*
 * Creates the tracking controller without arguments, so it makes its own repository, and puts it
 * in the registry.
 */
#include "features/orders/OrderTrackingBinding.h"

#include "features/orders/OrderTrackingController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::orders {

void OrderTrackingBinding::dependencies()
{
    shell::ServiceRegistry::instance()->put(new OrderTrackingController);
}

} // namespace pagora::orders
