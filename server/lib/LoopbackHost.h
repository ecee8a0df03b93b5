#pragma once

#include <QString>

namespace pagora::store {

// The Host header of a request made to this machine's own service: a loopback address or
// "localhost", with a port. A page that rebinds its own name to 127.0.0.1 still sends that name.
class LoopbackHost
{
public:
    static bool matches(const QString &hostHeader);
};

} // namespace pagora::store
