/*
 * Maps a bookmark call type to its path, HTTP method and headers. The type is fixed at
 * construction, and a new one must be considered in both path and method.
 */
#include "shell/bookmark/BookmarkApi.h"

namespace pagora::shell {

QString BookmarkApi::path() const
{
    switch (m_type) {
    case BookmarkApiType::getBookmarks: return QStringLiteral("/get");
    case BookmarkApiType::addBookmarks: return QStringLiteral("/create");
    case BookmarkApiType::deleteBookmarks: return QStringLiteral("/delete");
    }
    return {};
}

// Only the list is a GET; another enum value would become a POST without any warning here.
net::HTTPMethod BookmarkApi::method() const
{
    return m_type == BookmarkApiType::getBookmarks ? net::HTTPMethod::get : net::HTTPMethod::post;
}

std::optional<net::Headers> BookmarkApi::headers() const
{
    net::Headers headers = authHeaders();
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return headers;
}

} // namespace pagora::shell
