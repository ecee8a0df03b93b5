#pragma once

namespace pagora::splash {

// The "/" route's registration: the splash controller starts the check as it is put.
class SplashBindings
{
public:
    static void dependencies();
    // The "/Intro" route's registration: the page the introduction shows and how it ends.
    static void intro();
};

} // namespace pagora::splash
