/*
 * Holds five texts that describe a device and turns them into a JSON object.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// Body of the device registration.
class DeviceModelCommand
{
public:
    QString macId;
    QString type;
    QString screen;
    QString appVersion; // the build number
    QString model;

    // Every key is written, an unset text as an empty string; DeviceModel::fromJson reads the same
    // five key names.
    QJsonObject toJson() const
    {
        return {{QStringLiteral("mac_id"), macId},
                {QStringLiteral("type"), type},
                {QStringLiteral("screen"), screen},
                {QStringLiteral("app_version"), appVersion},
                {QStringLiteral("model"), model}};
    }
};

} // namespace pagora::shell
