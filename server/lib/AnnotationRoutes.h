#pragma once

namespace pagora::store {

class Router;
struct StoreContext;

// Highlights, underlines, notes and page bookmarks of the reader.
class AnnotationRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
};

} // namespace pagora::store
