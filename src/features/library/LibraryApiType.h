#pragma once

namespace pagora::library {

// The library's endpoints: the user's books, a book's page archive, and the two records a book
// needs to open without a connection.
enum class LibraryApiType {
    getLibrary,
    zipDownload,
    getEBook,
    getAllAnnotation,
};

} // namespace pagora::library
