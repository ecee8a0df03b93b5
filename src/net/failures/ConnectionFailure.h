/*
 * Ties Kind::Connection to a type, so is<ConnectionFailure>() still matches after a copy into a
 * plain Failure.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class ConnectionFailure : public Failure
{
public:
    static constexpr Kind staticKind = Kind::Connection;
    explicit ConnectionFailure(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
