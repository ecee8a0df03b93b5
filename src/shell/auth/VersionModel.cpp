/*
 * Decodes the version answer and picks the message for one kind of client. Texts whose key ends in
 * "_message" are gathered under their full key, which is the form the lookup and the writer use.
 */
#include "shell/auth/VersionModel.h"

#include "records/JsonFields.h"

namespace pagora::shell {

// For "android" the key looked up is "android_message". The fallback applies only when that key is
// absent, so an empty text under it is returned as it is.
QString VersionModel::messageFor(const QString &clientKind) const
{
    return messages.value(clientKind + QStringLiteral("_message"), message);
}

std::optional<VersionModel> VersionModel::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    VersionModel m;
    m.state = f.text("state").value_or(QString());
    m.message = f.text("message").value_or(QString());
    if (!f.ok())
        return std::nullopt;
    // A value that is not text is skipped without failing the decode. Plain "message" has no
    // underscore before it, so it does not end up in the map.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key().endsWith(QLatin1String("_message")) && it.value().isString())
            m.messages.insert(it.key(), it.value().toString());
    return m;
}

QJsonObject VersionModel::toJson() const
{
    QJsonObject o{{QStringLiteral("state"), state}, {QStringLiteral("message"), message}};
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace pagora::shell
