/*
 * Gives Kind::InternalServer its own constructor type; message and status live in the Failure
 * base, which survives slicing.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class InternalServerError : public Failure
{
public:
    static constexpr Kind staticKind = Kind::InternalServer;
    explicit InternalServerError(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
