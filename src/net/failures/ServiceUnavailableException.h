/*
 * Sets Kind::ServiceUnavailable for the base; the status code is a separate argument and stays 0
 * unless the caller passes it.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class ServiceUnavailableException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::ServiceUnavailable;
    explicit ServiceUnavailableException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
