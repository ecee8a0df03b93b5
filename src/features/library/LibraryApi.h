#pragma once

#include "features/library/LibraryApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::library {

// The library's requests: GET "api/library" (the user's books), GET "api/zip/download" with the
// book token (the book's page archive, as bytes), and a book's e-book record and annotations.
class LibraryApi : public net::APIRequestRepresentable
{
public:
    explicit LibraryApi(LibraryApiType type, const QString &bookToken = {});

    QString url() const override;
    QString path() const override;
    net::HTTPMethod method() const override { return net::HTTPMethod::get; }
    std::optional<net::Headers> headers() const override { return authHeaders(); }

private:
    LibraryApiType m_type;
    QString m_bookToken;
};

} // namespace pagora::library
