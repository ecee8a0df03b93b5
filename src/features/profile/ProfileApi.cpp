/*
 * Maps each profile endpoint to the path suffix, HTTP method and headers of its request. Reading
 * and updating the profile share one address and differ only in the method, GET against PUT. The
 * switches have no default label, so a compiler that warns about unhandled enumerators can point
 * to the places a new type must be added.
 */
#include "features/profile/ProfileApi.h"

namespace pagora::profile {

QString ProfileApi::path() const
{
    switch (m_type) {
    case ProfileApiType::getProfile:
    case ProfileApiType::editProfile:
        return QString();
    case ProfileApiType::editProfilePic:
        return QStringLiteral("/upload/image");
    case ProfileApiType::getProfileExtra:
        return QStringLiteral("/extra");
    }
    // Reached only when m_type holds none of the enumerators.
    return {};
}

net::HTTPMethod ProfileApi::method() const
{
    switch (m_type) {
    case ProfileApiType::editProfile:
        return net::HTTPMethod::put;
    case ProfileApiType::editProfilePic:
        return net::HTTPMethod::post;
    case ProfileApiType::getProfile:
    case ProfileApiType::getProfileExtra:
        return net::HTTPMethod::get;
    }
    return net::HTTPMethod::get;
}

std::optional<net::Headers> ProfileApi::headers() const
{
    net::Headers headers = authHeaders();
    // The upload carries its own multipart type; the figures are a plain read.
    if (m_type == ProfileApiType::getProfile || m_type == ProfileApiType::editProfile)
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return headers;
}

} // namespace pagora::profile
