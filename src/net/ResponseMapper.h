#pragma once

#include "net/ApiResponse.h"
#include "net/RawReply.h"
#include "net/ResponseType.h"
#include "net/Result.h"

namespace pagora::net {

// Turns an answer of the service into a value or a typed failure, by status code. Shared by
// APIProvider and BaseClient; the two differ only in the message of an undecodable 422.
// Side effects (on the GUI thread): 400 and 401 run pgLogout(); 422 shows the server's message.
class ResponseMapper
{
public:
    enum class Flavor { provider, baseClient };

    static Result<ApiResponse> map(const RawReply &reply, ResponseType type, Flavor flavor);

    // The "message" of the first element of a 422 body, when the body has that shape.
    static std::optional<QString> unprocessableMessage(const QByteArray &body);
};

} // namespace pagora::net
