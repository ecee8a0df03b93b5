#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::shell {

// The kind of client the service knows a registered device as.
class Client
{
public:
    std::optional<qint64> id;
    QString platform;
    QString version;
    QString createdAt;
    QString updatedAt;

    static std::optional<Client> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    bool operator==(const Client &) const = default;
};

} // namespace pagora::shell
