#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// Registration body, sent with the one-time code and the tracking code of the code request.
class RegisterCommand
{
public:
    QString fullname;
    QString phone;
    QString password;
    QString code;
    QString trackingCode;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("fullname"), fullname},
                {QStringLiteral("phone"), phone},
                {QStringLiteral("password"), password},
                {QStringLiteral("code"), code},
                {QStringLiteral("tracking_code"), trackingCode}};
    }
};

} // namespace pagora::shell
