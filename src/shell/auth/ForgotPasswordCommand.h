#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// Password reset: first the code request (phone only), then the new password with the code.
class ForgotPasswordCommand
{
public:
    QString password;
    QString code;
    QString phone;
    QString trackingCode;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("password"), password},
                {QStringLiteral("code"), code},
                {QStringLiteral("tracking_code"), trackingCode}};
    }
    QJsonObject toJsonPhoneVerification() const { return {{QStringLiteral("phone"), phone}}; }
};

} // namespace pagora::shell
