#pragma once

namespace pagora::splash {

// The "/" route's registration: the splash controller starts the check as it is put.
class SplashBindings
{
public:
    static void dependencies();
};

} // namespace pagora::splash
