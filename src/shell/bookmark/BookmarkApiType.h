#pragma once

namespace pagora::shell {

// The bookmark endpoints: the list, adding a mark, removing one.
enum class BookmarkApiType {
    getBookmarks,
    addBookmarks,
    deleteBookmarks,
};

} // namespace pagora::shell
