/*
 * Hands out the notification back end in force: the one last given to setInstance(), else a shared
 * do-nothing object, so instance() never returns null.
 */
#include "shell/LocalNotifications.h"

namespace pagora::shell {

namespace {

// Returns a reference to the pointer, so that setInstance() can assign through it.
LocalNotifications *&installed()
{
    static LocalNotifications *notifications = nullptr;
    return notifications;
}

} // namespace

bool LocalNotifications::hasChannel(const QString &) const
{
    return false;
}

void LocalNotifications::createChannel(const Channel &)
{
}

void LocalNotifications::show(int, const QString &, const QString &, const QString &, const QString &, const QString &)
{
}

LocalNotifications *LocalNotifications::instance()
{
    static LocalNotifications none;
    return installed() ? installed() : &none;
}

void LocalNotifications::setInstance(LocalNotifications *notifications)
{
    installed() = notifications;
}

} // namespace pagora::shell
