#pragma once

#include "net/APIRequestRepresentable.h"
#include "shell/auth/AuthApiType.h"

namespace pagora::shell {

// Sign-in, registration, one-time code, password reset, device registration and version check.
// The call's body or query is set on the instance (setBody / setQuery).
class AuthApi : public net::APIRequestRepresentable
{
public:
    explicit AuthApi(AuthApiType type) : m_type(type) {}
    AuthApi(AuthApiType type, const QJsonValue &body) : m_type(type) { setBody(body); }

    AuthApiType type() const { return m_type; }

    QString url() const override { return QStringLiteral("api"); }
    QString path() const override;
    net::HTTPMethod method() const override;
    std::optional<net::Headers> headers() const override;

private:
    AuthApiType m_type;
};

} // namespace pagora::shell
