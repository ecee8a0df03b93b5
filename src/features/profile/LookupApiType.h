#pragma once

namespace pagora::profile {

// The four lookup lists behind the profile editor's pickers.
enum class LookupApiType {
    getCities,
    getDegrees,
    study_fields,
    getUniversity,
};

} // namespace pagora::profile
