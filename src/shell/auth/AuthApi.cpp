/*
 * Describes each account endpoint by its type alone: path, HTTP method and headers all follow from
 * m_type. The version check is the one GET; the other calls are POST.
 */
#include "shell/auth/AuthApi.h"

namespace pagora::shell {

QString AuthApi::path() const
{
    switch (m_type) {
    case AuthApiType::login: return QStringLiteral("/auth/login");
    case AuthApiType::register_: return QStringLiteral("/auth/register?lang=fa");
    case AuthApiType::phoneVerification: return QStringLiteral("/auth/phone/verify");
    case AuthApiType::forgotPassword: return QStringLiteral("/auth/reset-password");
    case AuthApiType::devices: return QStringLiteral("/auth/devices");
    case AuthApiType::version: return QStringLiteral("/get/version");
    }
    return {};
}

net::HTTPMethod AuthApi::method() const
{
    return m_type == AuthApiType::version ? net::HTTPMethod::get : net::HTTPMethod::post;
}

std::optional<net::Headers> AuthApi::headers() const
{
    switch (m_type) {
    case AuthApiType::login:
        // Login is the one type that takes the JSON variant of these headers.
        return macIdJsonHeaders();
    case AuthApiType::register_:
    case AuthApiType::phoneVerification:
    case AuthApiType::forgotPassword:
        return macIdHeader();
    case AuthApiType::devices:
    case AuthApiType::version:
        // These two supply no headers of their own, which nullopt tells the caller.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace pagora::shell
