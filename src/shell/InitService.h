#pragma once

#include "shell/PushMessage.h"

#include <QString>

namespace pagora::shell {

// Start-up of the crash, push and notification layer. The desktop build talks to no outside
// service: the error hooks write the local crash log, and push messages (where a platform
// delivers them) become local notifications through LocalNotifications.
class InitService
{
public:
    // Started without waiting at start-up: the push connection where the platform has one
    // (not on Windows and Linux), then the two error hooks.
    static void initFireBase(const QString &dataFolder);
    // The push connection: nothing to connect to in this build; kept as the one place a platform
    // service would start.
    static void firebaseInit();
    // A push message that arrived while the client runs.
    static void onMessage(const PushMessage &message);
    // Shows the message as a local notification on platforms with notification channels
    // (Android); elsewhere nothing shows. `stamp` names the channel (microseconds of receipt).
    static void sendPushNotification(const PushMessage &message, qint64 stamp);
    // The notification's identifier: a hash of its title and body.
    static int notificationId(const PushMessage::Notification &notification);
};

} // namespace pagora::shell
