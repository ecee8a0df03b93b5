#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::shell {

// A push message from the store: an optional notification (title, body, whether it carries
// Android details) and its data.
struct PushMessage
{
    struct Notification
    {
        QString title;
        QString body;
        bool hasAndroid = false;
    };
    std::optional<Notification> notification;
    QVariantMap data;
};

} // namespace pagora::shell
