/*
 * Stamps a failure with Kind::Unprocessable; the explicit constructor keeps a bare QString from
 * turning into one silently.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class UnprocessableContent : public Failure
{
public:
    static constexpr Kind staticKind = Kind::Unprocessable;
    explicit UnprocessableContent(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
