#pragma once

#include <QVariantMap>

class QObject;

namespace pagora::profile {

// Registration steps of the profile routes.
class ProfileBindings
{
public:
    // "/ProfileTab": the tab's controller, made when the tab first shows and kept while the
    // home screen keeps the tab.
    static void profileTab();
    // "/EditProfile": the editor's controller, gone with its route.
    static void editProfile();
    // "/EditProfile"'s controller, opened on the tab the "index" argument names.
    static QObject *editProfileController(const QVariantMap &arguments);
};

} // namespace pagora::profile
