#pragma once

#include "shell/device/Client.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::shell {

// The service's record of this device, the answer of the registration; its toJson is what the
// settings keep under "DeviceModel".
class DeviceModel
{
public:
    QString macId;
    QString type;
    QString screen;
    QString appVersion;
    QString model;
    QString osVersion;
    QString updatedAt;
    QString createdAt;
    std::optional<qint64> id;
    std::optional<qint64> clientId;
    std::optional<Client> client;

    static std::optional<DeviceModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const DeviceModel &) const = default;
};

} // namespace pagora::shell
