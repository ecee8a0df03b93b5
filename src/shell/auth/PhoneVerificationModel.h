#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::shell {

// Answer of a one-time code request: the tracking code ties the later call to this code.
class PhoneVerificationModel
{
public:
    QString phone;
    QString trackingCode;

    static std::optional<PhoneVerificationModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const
    {
        return {{QStringLiteral("phone"), phone}, {QStringLiteral("tracking_code"), trackingCode}};
    }
};

} // namespace pagora::shell
