#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// The small web pages: the web store and the shared address of a book.
class WebRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
