#pragma once

namespace pagora::storage {

// Something about a collection file that the user should hear of once.
enum class StoreProblem {
    SetAside,   // the file was damaged: renamed beside itself, the collection started afresh
    Unwritable, // read-only or not permitted: nothing can be saved in it
    Locked,     // another process holds it: a save failed
};

} // namespace pagora::storage
