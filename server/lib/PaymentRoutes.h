#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// The payment page, its answer and the user's payment list.
class PaymentRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
