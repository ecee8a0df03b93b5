/*
 * Registers a factory for each checkout controller with the shared service registry. The factories
 * pass no arguments, so whatever a controller depends on must have a default or be looked up by
 * the controller itself.
 */
#include "features/checkout/CheckoutBindings.h"

#include "features/checkout/PaymentStatusController.h"
#include "features/checkout/ShoppingCartPayController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::checkout {

void CheckoutBindings::checkout()
{
    shell::ServiceRegistry::instance()->lazyPut<ShoppingCartPayController>(
        std::function<ShoppingCartPayController *()>([] { return new ShoppingCartPayController; }));
}

void CheckoutBindings::paymentStatus()
{
    shell::ServiceRegistry::instance()->lazyPut<PaymentStatusController>(
        std::function<PaymentStatusController *()>([] { return new PaymentStatusController; }));
}

} // namespace pagora::checkout
