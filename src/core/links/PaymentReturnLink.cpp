/*
 * Checks a link's validity, scheme and rebuilt path first, and only then turns its query into paid
 * or not paid.
 */
#include "core/links/PaymentReturnLink.h"

namespace pagora::core {

QString PaymentReturnLink::pathOf(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyEncoded);
    return host.isEmpty() ? url.path(QUrl::FullyEncoded) : QLatin1Char('/') + host + url.path(QUrl::FullyEncoded);
}

std::optional<bool> PaymentReturnLink::outcomeOf(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    const bool ours = url.isValid() && url.scheme().compare(QLatin1String("pagora"), Qt::CaseInsensitive) == 0;
    if (!ours || pathOf(url) != QLatin1String("/payment_back"))
        return std::nullopt;
    // From here the answer is never empty: a missing query, or a longer one such as
    // "result=success&x=1", gives false.
    return url.query(QUrl::FullyEncoded) == QLatin1String("result=success");
}

} // namespace pagora::core
