/*
 * Runs the three bookmark calls and decodes their answers with one function, since adding and
 * removing also answer with a list. Each method builds a temporary BookmarkApi, starts its request
 * and passes the pending answer on together with the decoder.
 */
#include "shell/bookmark/BookmarkRepositoryImp.h"

#include "net/RepositoryCall.h"
#include "shell/bookmark/BookmarkApi.h"

#include <QJsonArray>

namespace pagora::shell {

// All or nothing: an entry that is not an object, or that BooksPageModel rejects, discards the
// whole list, so three entries with a bad second one give nothing and not two books. An empty
// array is valid and gives an empty list, which keeps "no marks" apart from an undecodable answer.
std::optional<BookmarkRepositoryImp::Books> BookmarkRepositoryImp::booksFromJson(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    Books books;
    const QJsonArray items = json.toArray();
    books.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            return std::nullopt;
        std::optional<records::BooksPageModel> book = records::BooksPageModel::fromJson(item.toObject());
        if (!book)
            return std::nullopt;
        books.append(std::move(*book));
    }
    return books;
}

QFuture<net::Result<BookmarkRepositoryImp::Books>> BookmarkRepositoryImp::getBookmarks()
{
    return net::toModel<Books>(BookmarkApi(BookmarkApiType::getBookmarks).request(), &booksFromJson);
}

QFuture<net::Result<BookmarkRepositoryImp::Books>> BookmarkRepositoryImp::addBookmarks(const BookmarkCommand &command)
{
    return net::toModel<Books>(BookmarkApi(BookmarkApiType::addBookmarks, command.toJson()).request(), &booksFromJson);
}

QFuture<net::Result<BookmarkRepositoryImp::Books>> BookmarkRepositoryImp::deleteBookmarks(const BookmarkCommand &command)
{
    return net::toModel<Books>(BookmarkApi(BookmarkApiType::deleteBookmarks, command.toJson()).request(),
                               &booksFromJson);
}

} // namespace pagora::shell
