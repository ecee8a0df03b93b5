#pragma once

namespace pagora::profile {

// The profile endpoints the client calls so far.
enum class ProfileApiType {
    getProfile,
};

} // namespace pagora::profile
