/*
 * Builds the request target for a store search by joining a fixed endpoint path with the
 * percent-encoded query that the object holds.
 */
#include "features/search/SearchApi.h"

#include <QUrl>

namespace pagora::search {

QString SearchApi::encoded(const QString &query)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(query));
}

QString SearchApi::path() const
{
    switch (m_type) {
    case SearchApiType::fastSearch: return QStringLiteral("/search/book/fast?q=") + encoded(m_query);
    }
    return {};
}

} // namespace pagora::search
