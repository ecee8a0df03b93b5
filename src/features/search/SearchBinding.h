#pragma once

namespace pagora::search {

// The store search route: one search controller for as long as the home screen hosts the bar.
class SearchBinding
{
public:
    static void dependencies();
};

} // namespace pagora::search
