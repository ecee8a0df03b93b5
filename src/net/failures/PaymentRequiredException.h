/*
 * Binds Kind::PaymentRequired to a type through staticKind, the constant used both by the
 * constructor and by Failure::is().
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class PaymentRequiredException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::PaymentRequired;
    explicit PaymentRequiredException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
