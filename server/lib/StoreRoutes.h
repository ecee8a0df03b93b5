#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// Book details, similar and publisher lists, the quick search and bookmarks.
class StoreRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
