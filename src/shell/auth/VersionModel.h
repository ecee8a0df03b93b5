#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace pagora::shell {

// Answer of the version check. Only the state and the message for our kind of client are used.
class VersionModel
{
public:
    QString state;
    QString message;                  // "message", when the service sends one
    QMap<QString, QString> messages;  // every "<kind>_message" text

    // "<kind>_message" when present, else "message".
    QString messageFor(const QString &clientKind) const;

    static std::optional<VersionModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

} // namespace pagora::shell
