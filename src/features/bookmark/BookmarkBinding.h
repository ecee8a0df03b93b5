#pragma once

namespace pagora::bookmark {

// The bookmarked-books route: its controller is made when the route is entered.
class BookmarkBinding
{
public:
    static void dependencies();
};

} // namespace pagora::bookmark
