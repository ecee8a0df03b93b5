/*
 * Registers the controllers of the profile tab and the profile editor in the shared service
 * registry, and hands the editor to its route. editProfileController() only looks up what
 * editProfile() registered, so the registration has to come first.
 */
#include "features/profile/ProfileBindings.h"

#include "features/profile/EditProfileControlles.h"
#include "features/profile/ProfileTabController.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"

namespace pagora::profile {

void ProfileBindings::profileTab()
{
    shell::ServiceRegistry::instance()->lazyPut<ProfileTabController>(
        std::function<ProfileTabController *()>([] { return new ProfileTabController; }));
}

void ProfileBindings::editProfile()
{
    shell::ServiceRegistry::instance()->create<EditProfileControlles>(
        std::function<EditProfileControlles *()>([] { return new EditProfileControlles; }));
}

QObject *ProfileBindings::editProfileController(const QVariantMap &arguments)
{
    // Without an "index" argument openOnTab() gets an invalid QVariant; without a registered
    // editor the caller gets null.
    auto *editor = shell::ServiceRegistry::instance()->find<EditProfileControlles>();
    if (editor)
        editor->openOnTab(arguments.value(shell::RouteArgs::index));
    return editor;
}

} // namespace pagora::profile
