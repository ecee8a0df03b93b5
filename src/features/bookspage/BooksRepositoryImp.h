#pragma once

#include "net/Result.h"
#include "records/BooksPageModel.h"
#include "records/SimilarBooksModelCache.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>

namespace pagora::bookspage {

// The book page's calls: details, the two rows of other books, and adding to the basket. Each
// gives the decoded answer or a failure; an empty or undecodable answer is a failure.
class BooksRepositoryImp
{
public:
    using Tiles = QList<records::SimilarBooksModelCache>;

    virtual ~BooksRepositoryImp() = default;

    virtual QFuture<net::Result<records::BooksPageModel>> getBooksInfo(const QString &token);
    virtual QFuture<net::Result<Tiles>> getSimilarBooksFromCache(const QString &token);
    virtual QFuture<net::Result<Tiles>> getPublisherBooksFromCache(const QString &token);

    static std::optional<Tiles> tilesFromJson(const QJsonValue &json);
};

} // namespace pagora::bookspage
