/*
 * Starts error logging and turns push messages into local notifications. initFireBase() gives the
 * crash reporter and the analytics service their folder before the hooks go in, so the first error
 * caught already has a file to go to. onMessage() stamps a message with the clock and passes it to
 * sendPushNotification(), which acts only on Android.
 */
#include "shell/InitService.h"

#include "shell/AnalyticsService.h"
#include "shell/CrashReporter.h"
#include "shell/LocalNotifications.h"
#include "shell/Platform.h"
#include "shell/Timers.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::shell {

void InitService::initFireBase(const QString &dataFolder)
{
    const Platform::Kind kind = Platform::current();
    if (kind != Platform::Kind::Windows && kind != Platform::Kind::Linux)
        firebaseInit();
    CrashReporter::instance()->setFolder(dataFolder);
    AnalyticsService::instance()->setFolder(dataFolder);
    CrashReporter::instance()->installHooks();
}

void InitService::firebaseInit()
{
}

void InitService::onMessage(const PushMessage &message)
{
    // Milliseconds become microseconds: 1500 gives 1500000.
    sendPushNotification(message, Timers::instance()->nowMs() * 1000);
}

int InitService::notificationId(const PushMessage::Notification &notification)
{
    // The line break keeps the pair "ab", "c" apart from "a", "bc"; the mask clears the sign bit,
    // so the identifier is never negative.
    return int(qHash(notification.title + QLatin1Char('\n') + notification.body) & 0x7fffffff);
}

void InitService::sendPushNotification(const PushMessage &message, qint64 stamp)
{
    if (!Platform::isAndroid())
        return;
    LocalNotifications *notifications = LocalNotifications::instance();
    const QString channel = QString::number(stamp);
    if (!notifications->hasChannel(channel))
        notifications->createChannel({channel, channel});
    if (!message.notification || !message.notification->hasAndroid)
        return;
    const QString payload =
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(message.data)).toJson(QJsonDocument::Compact));
    notifications->show(notificationId(*message.notification), message.notification->title,
                        message.notification->body, channel, QStringLiteral("launch_background"), payload);
}

} // namespace pagora::shell
