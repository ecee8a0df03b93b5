#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// The basket: lines, coupon check and the payment transaction.
class BasketRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
