#pragma once

namespace pagora::library {

// The "/Library" route's registration: the library tab's controller.
class LibraryBinding
{
public:
    static void dependencies();
};

} // namespace pagora::library
