#pragma once

#include <QString>

namespace pagora::shell {

// Notifications shown by the client itself. The desktop build has none: the default does
// nothing; a platform with notification channels (or a test) installs its own.
class LocalNotifications
{
public:
    struct Channel
    {
        QString id;
        QString name;
        bool highImportance = true;
        bool sound = true;
        bool vibration = true;
        bool badge = true;
        bool lights = false;
    };

    virtual ~LocalNotifications() = default;

    virtual bool hasChannel(const QString &id) const;
    virtual void createChannel(const Channel &channel);
    virtual void show(int id, const QString &title, const QString &body, const QString &channelId,
                      const QString &smallIcon, const QString &payload);

    static LocalNotifications *instance();
    // nullptr restores the do-nothing default. Not owned.
    static void setInstance(LocalNotifications *notifications);
};

} // namespace pagora::shell
