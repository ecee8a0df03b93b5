#pragma once

namespace pagora::reader {

// What the reader routes put in the registry when they are entered.
struct ReaderBindings
{
    // "/Reader" and "/Preview": one ReaderController per opening (it reads the route's arguments).
    static void dependencies();
};

} // namespace pagora::reader
