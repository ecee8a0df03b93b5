#pragma once

#include "net/APIRequestRepresentable.h"
#include "shell/bookmark/BookmarkApiType.h"

namespace pagora::shell {

// The user's bookmarked store books under "api/bookmark". The marks belong to the signed-in user,
// so every call carries the common headers with the access token.
class BookmarkApi : public net::APIRequestRepresentable
{
public:
    explicit BookmarkApi(BookmarkApiType type) : m_type(type) {}
    BookmarkApi(BookmarkApiType type, const QJsonValue &body) : m_type(type) { setBody(body); }

    QString url() const override { return QStringLiteral("api/bookmark"); }
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

private:
    BookmarkApiType m_type;
};

} // namespace pagora::shell
