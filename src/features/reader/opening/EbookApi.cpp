#include "features/reader/opening/EbookApi.h"

#include <QUrl>

namespace pagora::reader {

namespace {
// Tokens come from the service; percent-encode them so one can never add a path segment.
QString segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

EbookApi::EbookApi(EbookApiType type, EbooksCommand command) : m_type(type), m_command(std::move(command))
{
    switch (m_type) {
    case EbookApiType::addAnnotation:
    case EbookApiType::updateAnnotation:
        setBody(m_command.toJson());
        break;
    case EbookApiType::getEBook:
        // A whole book is 10-15 MB of JSON: the bytes come back as they are and are parsed and
        // decoded on a worker (EbookRepositoryImp), never on the GUI thread.
        setResponseType(net::ResponseType::bytes);
        break;
    default:
        break;
    }
}

QString EbookApi::url() const
{
    return QStringLiteral("api");
}

QString EbookApi::path() const
{
    const QString book = segment(m_command.bookToken);
    switch (m_type) {
    case EbookApiType::getEBook:
        return QStringLiteral("/e-books/") + book + QStringLiteral("/v2");
    case EbookApiType::getEbookPages:
        return QStringLiteral("/e-books/") + book + QStringLiteral("/pages/v2/") + QString::number(m_command.pageIndex);
    case EbookApiType::getAllAnnotation:
        return QStringLiteral("/e-books/") + book + QStringLiteral("/annotations");
    case EbookApiType::addAnnotation:
        return QStringLiteral("/e-books/") + book + QStringLiteral("/pages/") + QString::number(m_command.pageIndex)
            + QStringLiteral("/annotations");
    case EbookApiType::updateAnnotation:
        return QStringLiteral("/annotations/") + segment(m_command.token);
    }
    return {};
}

net::HTTPMethod EbookApi::method() const
{
    switch (m_type) {
    case EbookApiType::addAnnotation:
        return net::HTTPMethod::post;
    case EbookApiType::updateAnnotation:
        return net::HTTPMethod::put;
    default:
        return net::HTTPMethod::get;
    }
}

std::optional<net::Headers> EbookApi::headers() const
{
    return authHeaders();
}

} // namespace pagora::reader
