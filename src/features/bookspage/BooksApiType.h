#pragma once

namespace pagora::bookspage {

// The store endpoints of a book page.
enum class BooksApiType {
    getBooksInfo,              // api/books/<token>
    getSimilarBooksFromCache,  // fast-api/bookstore/vitrines/similar-books/<token>
    getPublisherBooksFromCache, // fast-api/bookstore/vitrines/publisher-books/<token>
};

} // namespace pagora::bookspage
