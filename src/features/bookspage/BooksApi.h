#pragma once

#include "features/bookspage/BooksApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::bookspage {

// The requests of a book page. The book's token becomes a path segment, percent-encoded, so a
// token can never step into another address. Every call carries the common headers: the service
// answers "has_book" and "bookmark" for the user the token names.
class BooksApi : public net::APIRequestRepresentable
{
public:
    BooksApi(BooksApiType type, const QString &token) : m_type(type), m_token(token) {}

    QString url() const override;
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

private:
    BooksApiType m_type;
    QString m_token;
};

} // namespace pagora::bookspage
