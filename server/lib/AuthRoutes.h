#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// Sign-in, registration, one-time codes, password reset, device registration, version check.
class AuthRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
