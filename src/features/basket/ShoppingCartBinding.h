#pragma once

namespace pagora::basket {

// Registers the basket screen's controller for the life of its route.
class ShoppingCartBinding
{
public:
    static void dependencies();
};

} // namespace pagora::basket
