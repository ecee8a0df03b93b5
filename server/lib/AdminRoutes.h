#pragma once

#include <QString>

namespace pagora::store {

class Router;
struct StoreContext;

// Test and demo controls, answered only to loopback peers: fault modes and the version answer.
class AdminRoutes
{
public:
    static void install(Router &router, StoreContext &ctx);
    static QString prefix() { return QStringLiteral("/__admin"); }
};

} // namespace pagora::store
