/*
 * Names Kind::Server as a type; a default-made Failure has this kind too, so is<ServerFailure>()
 * matches it.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class ServerFailure : public Failure
{
public:
    static constexpr Kind staticKind = Kind::Server;
    explicit ServerFailure(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
