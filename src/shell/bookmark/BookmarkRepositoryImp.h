#pragma once

#include "net/Result.h"
#include "records/BooksPageModel.h"
#include "shell/bookmark/BookmarkCommand.h"

#include <QFuture>
#include <QList>

namespace pagora::shell {

// Bookmarks on the service, shared by the book page (add, remove) and the bookmarked-books
// screen (list, remove). Every answer is the list of marked books; an empty or undecodable answer
// is a failure.
class BookmarkRepositoryImp
{
public:
    using Books = QList<records::BooksPageModel>;

    virtual ~BookmarkRepositoryImp() = default;

    virtual QFuture<net::Result<Books>> getBookmarks();
    // The answer's first entry is the marked book.
    virtual QFuture<net::Result<Books>> addBookmarks(const BookmarkCommand &command);
    // The answer is the marks that remain.
    virtual QFuture<net::Result<Books>> deleteBookmarks(const BookmarkCommand &command);

    // A list of book records; nothing for anything else (an empty body included).
    static std::optional<Books> booksFromJson(const QJsonValue &json);
};

} // namespace pagora::shell
