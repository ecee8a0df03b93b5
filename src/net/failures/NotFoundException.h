/*
 * Lets callers build a Kind::NotFound failure by type and later recognise it through
 * is<NotFoundException>(), without dynamic_cast.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class NotFoundException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::NotFound;
    explicit NotFoundException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
