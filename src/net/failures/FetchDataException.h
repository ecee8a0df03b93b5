/*
 * Fixes the kind to FetchData at construction and adds no data, so slicing to Failure keeps
 * everything.
 */
#pragma once

#include "net/failures/Failure.h"

namespace pagora::net {

class FetchDataException : public Failure
{
public:
    static constexpr Kind staticKind = Kind::FetchData;
    explicit FetchDataException(QString message = {}, int statusCode = 0)
        : Failure(staticKind, std::move(message), statusCode) {}
};

} // namespace pagora::net
