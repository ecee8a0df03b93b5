/*
 * Marks a failure as Kind::Forbidden; staticKind is what Failure::is<ForbiddenException>()
 * compares with the stored kind.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class ForbiddenException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::Forbidden;
    explicit ForbiddenException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
