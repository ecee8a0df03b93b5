/*
 * Reads a client record from JSON and writes it back. A reader failure discards the whole record,
 * while texts without a value become empty.
 */
#include "shell/device/Client.h"

#include "records/JsonFields.h"

namespace pagora::shell {

std::optional<Client> Client::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    Client c;
    // Stays optional, so a record without an id remains distinct from one whose id is 0.
    c.id = f.integer("id");
    // The service writes versions as text, older ones as numbers: both are kept as text.
    c.platform = f.text("platform").value_or(QString());
    c.version = f.anyAsText("version").value_or(QString());
    c.createdAt = f.text("created_at").value_or(QString());
    c.updatedAt = f.text("updated_at").value_or(QString());
    if (!f.ok())
        return std::nullopt;
    return c;
}

QJsonObject Client::toJson() const
{
    QJsonObject o{{QStringLiteral("platform"), platform},
                  {QStringLiteral("version"), version},
                  {QStringLiteral("created_at"), createdAt},
                  {QStringLiteral("updated_at"), updatedAt}};
    // An absent id is written as null, so the key is present either way. A present one passes
    // through double, exact up to 2^53.
    o.insert(QStringLiteral("id"), id ? QJsonValue(double(*id)) : QJsonValue());
    return o;
}

} // namespace pagora::shell
