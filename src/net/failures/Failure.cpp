/*
 * Supplies the texts that go with a failure: its class name, looked up from the stored kind, and
 * the generic message.
 */
#include "net/failures/Failure.h"

namespace pagora::net {

QString Failure::name() const
{
    // The names share no common suffix, so each is spelled out. Without a default label, compilers
    // can warn when a new Kind has no case here; the return below covers values outside the enum.
    switch (m_kind) {
    case Kind::Server: return QStringLiteral("ServerFailure");
    case Kind::Connection: return QStringLiteral("ConnectionFailure");
    case Kind::UnAuthorized: return QStringLiteral("UnAuthorizedException");
    case Kind::PaymentRequired: return QStringLiteral("PaymentRequiredException");
    case Kind::Forbidden: return QStringLiteral("ForbiddenException");
    case Kind::NotFound: return QStringLiteral("NotFoundException");
    case Kind::Unprocessable: return QStringLiteral("UnprocessableContent");
    case Kind::InternalServer: return QStringLiteral("InternalServerError");
    case Kind::ServiceUnavailable: return QStringLiteral("ServiceUnavailableException");
    case Kind::FetchData: return QStringLiteral("FetchDataException");
    }
    return QStringLiteral("Failure");
}

QString genericErrorMessage()
{
    return QStringLiteral("خطایی رخ داد");
}

} // namespace pagora::net
