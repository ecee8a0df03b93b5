/*
 * Fetches search pages as futures of decoded records. The first page goes through SearchApi, while
 * later ones go to an address built from a path the caller supplies.
 */
#include "features/search/SearchRepositoryImp.h"

#include "features/search/SearchApi.h"
#include "net/BaseClient.h"
#include "net/RepositoryCall.h"

namespace pagora::search {

QFuture<net::Result<records::SearchBookModel>> SearchRepositoryImp::fastSearch(const QString &query)
{
    return net::toRecord<records::SearchBookModel>(SearchApi(SearchApiType::fastSearch, query).request());
}

QString SearchRepositoryImp::paginationAddress(const QString &path, const QString &query, int page)
{
    // The path must not carry its own query part: "p", "a b" and 2 give
    // "p?q=a%20b&pagination=12&page=2".
    return path + QStringLiteral("?q=") + SearchApi::encoded(query) + QStringLiteral("&pagination=12&page=")
        + QString::number(page);
}

QFuture<net::Result<records::SearchBookModel>> SearchRepositoryImp::fastSearchPagination(const QString &path,
                                                                                        const QString &query, int page)
{
    return net::toRecord<records::SearchBookModel>(net::BaseClient::get(paginationAddress(path, query, page)));
}

} // namespace pagora::search
