/*
 * Converts the device record between JSON and DeviceModel. Reading goes through one JsonFields
 * object that takes each key in turn and is asked once at the end whether all went well, so a
 * caller gets either a whole record or nullopt. Writing puts out the same eleven keys, with null
 * for an id, client id or client that is not set.
 */
#include "shell/device/DeviceModel.h"

#include "records/JsonFields.h"

namespace pagora::shell {

std::optional<DeviceModel> DeviceModel::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    DeviceModel d;
    d.macId = f.text("mac_id").value_or(QString());
    d.type = f.text("type").value_or(QString());
    d.screen = f.text("screen").value_or(QString());
    // Read with anyAsText, unlike the plain text fields around it; toJson() writes it back as a
    // string.
    d.appVersion = f.anyAsText("app_version").value_or(QString());
    d.model = f.text("model").value_or(QString());
    d.osVersion = f.text("os_version").value_or(QString());
    d.updatedAt = f.text("updated_at").value_or(QString());
    d.createdAt = f.text("created_at").value_or(QString());
    d.id = f.integer("id");
    d.clientId = f.integer("client_id");
    d.client = f.record<Client>("client", [](const QJsonObject &o, QString *e) { return Client::fromJson(o, e); });
    // Checked after the last read, so that a problem in any field, the nested client included,
    // rejects the record.
    if (!f.ok())
        return std::nullopt;
    return d;
}

QJsonObject DeviceModel::toJson() const
{
    QJsonObject o{{QStringLiteral("mac_id"), macId},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("screen"), screen},
                  {QStringLiteral("app_version"), appVersion},
                  {QStringLiteral("model"), model},
                  {QStringLiteral("os_version"), osVersion},
                  {QStringLiteral("updated_at"), updatedAt},
                  {QStringLiteral("created_at"), createdAt}};
    // A JSON number is a double here, so ids are exact up to 9007199254740992 (2 to the 53rd).
    o.insert(QStringLiteral("id"), id ? QJsonValue(double(*id)) : QJsonValue());
    o.insert(QStringLiteral("client_id"), clientId ? QJsonValue(double(*clientId)) : QJsonValue());
    o.insert(QStringLiteral("client"), client ? QJsonValue(client->toJson()) : QJsonValue());
    return o;
}

} // namespace pagora::shell
