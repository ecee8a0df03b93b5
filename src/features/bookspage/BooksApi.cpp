/*
 * Builds the GET requests for a book's details and for its two tile lists. The url picks the
 * endpoint family, the path adds the variant and the encoded token, and the headers extend the
 * common set.
 */
#include "features/bookspage/BooksApi.h"

#include <QUrl>

namespace pagora::bookspage {

QString BooksApi::url() const
{
    switch (m_type) {
    case BooksApiType::getBooksInfo: return QStringLiteral("api/books");
    case BooksApiType::getSimilarBooksFromCache:
    case BooksApiType::getPublisherBooksFromCache: return QStringLiteral("fast-api/bookstore/vitrines");
    }
    return {};
}

QString BooksApi::path() const
{
    // Slashes are encoded as well, so a token of "a/b" gives "/a%2Fb" for the details request.
    const QString segment = QString::fromUtf8(QUrl::toPercentEncoding(m_token));
    switch (m_type) {
    case BooksApiType::getBooksInfo: return QStringLiteral("/") + segment;
    case BooksApiType::getSimilarBooksFromCache: return QStringLiteral("/similar-books/") + segment;
    case BooksApiType::getPublisherBooksFromCache: return QStringLiteral("/publisher-books/") + segment;
    }
    return {};
}

net::HTTPMethod BooksApi::method() const
{
    return net::HTTPMethod::get;
}

std::optional<net::Headers> BooksApi::headers() const
{
    net::Headers headers = authHeaders();
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return headers;
}

} // namespace pagora::bookspage
