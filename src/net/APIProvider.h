#pragma once

#include "net/APIRequestRepresentable.h"
#include "net/ApiResponse.h"
#include "net/Result.h"

#include <QFuture>

namespace pagora::net {

// The single entry of every endpoint description: prints "urlAll: " and the address, sends the
// request over the shared transport and maps the answer. The future never carries an exception:
// failures come back as the left side of the Result.
class APIProvider
{
public:
    static APIProvider &instance();

    QFuture<Result<ApiResponse>> request(const APIRequestRepresentable &description);

private:
    APIProvider() = default;
};

} // namespace pagora::net
