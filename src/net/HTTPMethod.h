#pragma once

#include <QByteArray>

namespace pagora::net {

// The four verbs the service uses, in the documented order. `delete` is a C++ keyword, hence `delete_`.
enum class HTTPMethod { get, post, delete_, put };

inline QByteArray verbOf(HTTPMethod method)
{
    switch (method) {
    case HTTPMethod::get: return QByteArrayLiteral("GET");
    case HTTPMethod::post: return QByteArrayLiteral("POST");
    case HTTPMethod::delete_: return QByteArrayLiteral("DELETE");
    case HTTPMethod::put: return QByteArrayLiteral("PUT");
    }
    return {};
}

} // namespace pagora::net
