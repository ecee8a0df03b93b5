#pragma once

namespace pagora::profile {

// The profile endpoints: the profile itself (read and update), the picture upload and the
// reading figures.
enum class ProfileApiType {
    getProfile,
    editProfile,
    editProfilePic,
    getProfileExtra,
};

} // namespace pagora::profile
