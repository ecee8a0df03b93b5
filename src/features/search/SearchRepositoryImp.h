#pragma once

#include "net/Result.h"
#include "records/SearchBookModel.h"

#include <QFuture>

namespace pagora::search {

// The store's quick search: the first page through the search endpoint, the later ones through
// the page path the first answer gave. An empty or undecodable answer is a failure.
class SearchRepositoryImp
{
public:
    virtual ~SearchRepositoryImp() = default;

    virtual QFuture<net::Result<records::SearchBookModel>> fastSearch(const QString &query);
    // Page `page` (12 books a page) of `query` under `path`.
    virtual QFuture<net::Result<records::SearchBookModel>> fastSearchPagination(const QString &path,
                                                                               const QString &query, int page);

    // The further page's address: path + "?q=" + query + "&pagination=12&page=" + page.
    static QString paginationAddress(const QString &path, const QString &query, int page);
};

} // namespace pagora::search
