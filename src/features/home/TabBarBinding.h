#pragma once

namespace pagora::home {

// The "/Home" route's registration: the home screen's controller.
class TabBarBinding
{
public:
    static void dependencies();
};

} // namespace pagora::home
