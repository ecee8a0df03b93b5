#include "features/profile/ProfileBindings.h"

#include "features/profile/ProfileTabController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::profile {

void ProfileBindings::profileTab()
{
    shell::ServiceRegistry::instance()->lazyPut<ProfileTabController>(
        std::function<ProfileTabController *()>([] { return new ProfileTabController; }));
}

void ProfileBindings::editProfile()
{
}

} // namespace pagora::profile
