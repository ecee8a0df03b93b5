#include "features/profile/ProfileApi.h"

namespace pagora::profile {

QString ProfileApi::path() const
{
    switch (m_type) {
    case ProfileApiType::getProfile: return QString();
    }
    return {};
}

net::HTTPMethod ProfileApi::method() const
{
    return net::HTTPMethod::get;
}

std::optional<net::Headers> ProfileApi::headers() const
{
    net::Headers headers = authHeaders();
    headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return headers;
}

} // namespace pagora::profile
