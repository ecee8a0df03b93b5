#pragma once

namespace pagora::info {

// Registration steps of the information routes; each controller goes with its route.
class InfoBindings
{
public:
    static void aboutUs();
    static void contactUs();
    static void support();
};

} // namespace pagora::info
