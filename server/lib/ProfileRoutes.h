#pragma once

#include <QString>

namespace pagora::store {

class Router;
struct StoreContext;

// The profile, its picture, the reading figures and the lookups of the profile editor.
class ProfileRoutes
{
public:
    static void install(Router &router, StoreContext &ctx, const QString &avatarDir);
    static constexpr int maxPictureBytes = 2 * 1024 * 1024;
};

} // namespace pagora::store
