/*
 * Carries Kind::UnAuthorized into the base, where is<UnAuthorizedException>() finds it by value
 * rather than by C++ type.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class UnAuthorizedException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::UnAuthorized;
    explicit UnAuthorizedException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
