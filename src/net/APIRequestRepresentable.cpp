/*
 * Ties endpoint descriptions to the two shared objects behind them: ServiceContext supplies the
 * base address and header values, and APIProvider does the sending.
 */
#include "net/APIRequestRepresentable.h"

#include "net/APIProvider.h"
#include "net/ServiceContext.h"

namespace pagora::net {

QString APIRequestRepresentable::endpoint() const
{
    return ServiceContext::instance().endpoint();
}

QFuture<Result<ApiResponse>> APIRequestRepresentable::request() const
{
    return APIProvider::instance().request(*this);
}

Headers APIRequestRepresentable::macIdHeader()
{
    return {{QStringLiteral("MacId"), ServiceContext::instance().macId()}};
}

Headers APIRequestRepresentable::macIdJsonHeaders()
{
    Headers h = macIdHeader();
    h.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    return h;
}

Headers APIRequestRepresentable::authHeaders()
{
    // The key is lower case and the map is case-sensitive, so an added "Authorization" would be a
    // second entry, not a replacement.
    Headers h = macIdHeader();
    h.insert(QStringLiteral("authorization"), ServiceContext::instance().token());
    return h;
}

} // namespace pagora::net
