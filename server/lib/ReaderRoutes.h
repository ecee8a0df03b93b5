#pragma once

namespace pagora::store {

class BookSearchIndex;
class Router;
struct StoreContext;

// The library, e-book documents, pages, page images, covers, previews, the book archive and the
// in-book search.
class ReaderRoutes
{
public:
    static void install(Router &router, StoreContext &ctx, BookSearchIndex &index);
    static constexpr int searchPageSize = 20;
};

} // namespace pagora::store
