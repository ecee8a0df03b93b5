#pragma once

namespace pagora::orders {

// Registers the order tracking screen's controller for the life of its route.
class OrderTrackingBinding
{
public:
    static void dependencies();
};

} // namespace pagora::orders
