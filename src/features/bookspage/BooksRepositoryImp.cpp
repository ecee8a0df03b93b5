/*
 * Fetches a book's details and its two rows of other books, each call building its own BooksApi
 * request and returning a future of the decoded result. The details are asked for as bytes and go
 * through toRecordOnWorker, while both rows share tilesFromJson as their decoder.
 */
#include "features/bookspage/BooksRepositoryImp.h"

#include "features/bookspage/BooksApi.h"
#include "net/RepositoryCall.h"

#include <QJsonArray>

namespace pagora::bookspage {

// All or nothing: if the third of five entries is not an object or does not decode, the other four
// are dropped too. An empty array gives an empty list, not nullopt.
std::optional<BooksRepositoryImp::Tiles> BooksRepositoryImp::tilesFromJson(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    Tiles tiles;
    for (const QJsonValue &item : json.toArray()) {
        if (!item.isObject())
            return std::nullopt;
        std::optional<records::SimilarBooksModelCache> tile = records::SimilarBooksModelCache::fromJson(item.toObject());
        if (!tile)
            return std::nullopt;
        tiles.append(std::move(*tile));
    }
    return tiles;
}

QFuture<net::Result<records::BooksPageModel>> BooksRepositoryImp::getBooksInfo(const QString &token)
{
    BooksApi details(BooksApiType::getBooksInfo, token);
    // Has to be set before request() below, which sends the call with it.
    details.setResponseType(net::ResponseType::bytes);
    return net::toRecordOnWorker<records::BooksPageModel>(details.request());
}

QFuture<net::Result<BooksRepositoryImp::Tiles>> BooksRepositoryImp::getSimilarBooksFromCache(const QString &token)
{
    return net::toModel<Tiles>(BooksApi(BooksApiType::getSimilarBooksFromCache, token).request(), &tilesFromJson);
}

QFuture<net::Result<BooksRepositoryImp::Tiles>> BooksRepositoryImp::getPublisherBooksFromCache(const QString &token)
{
    return net::toModel<Tiles>(BooksApi(BooksApiType::getPublisherBooksFromCache, token).request(), &tilesFromJson);
}

} // namespace pagora::bookspage
