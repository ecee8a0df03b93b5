#pragma once

namespace pagora::checkout {

// Registrations of the checkout sheet and the payment status screen.
class CheckoutBindings
{
public:
    // The sheet's controller, made when first asked for (kept for the run).
    static void checkout();
    // The status screen's controller, for the life of its route.
    static void paymentStatus();
};

} // namespace pagora::checkout
