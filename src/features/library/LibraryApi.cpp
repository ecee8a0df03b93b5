/*
 * Builds the address, query and response type of the library's GET requests. The type given to the
 * constructor picks the case in each method: url() and path() are two halves of one address, and
 * only the archive request sends its token in the query.
 */
#include "features/library/LibraryApi.h"

#include <QUrl>

namespace pagora::library {

namespace {
// Tokens come from the service; encoded, one can never add a path segment.
QString segment(const QString &value)
{
    // A token "a/b" becomes "a%2Fb"; the encoded bytes are plain ASCII, so reading them as Latin-1
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

LibraryApi::LibraryApi(LibraryApiType type, const QString &bookToken)
    : m_type(type)
    , m_bookToken(bookToken)
{
    if (m_type == LibraryApiType::zipDownload) {
        setQuery({{QStringLiteral("token"), bookToken}});
        setResponseType(net::ResponseType::bytes);
    }
}

QString LibraryApi::url() const
{
    return m_type == LibraryApiType::getLibrary ? QStringLiteral("api/library") : QStringLiteral("api");
}

QString LibraryApi::path() const
{
    switch (m_type) {
    case LibraryApiType::getLibrary:
        return QString();
    case LibraryApiType::zipDownload:
        return QStringLiteral("/zip/download");
    case LibraryApiType::getEBook:
        return QStringLiteral("/e-books/") + segment(m_bookToken) + QStringLiteral("/v2");
    case LibraryApiType::getAllAnnotation:
        return QStringLiteral("/e-books/") + segment(m_bookToken) + QStringLiteral("/annotations");
    }
    return {};
}

} // namespace pagora::library
