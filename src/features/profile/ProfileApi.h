#pragma once

#include "features/profile/ProfileApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::profile {

// The signed-in user's profile on the service: the address part is "/profile" itself, the
// calls add nothing or "/extra", "/upload/image".
class ProfileApi : public net::APIRequestRepresentable
{
public:
    explicit ProfileApi(ProfileApiType type) : m_type(type) {}

    // The service address already ends in "/".
    QString url() const override { return QStringLiteral("profile"); }
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

private:
    ProfileApiType m_type;
};

} // namespace pagora::profile
