#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// Sign-in body; username is the normalised phone number.
class LoginCommand
{
public:
    QString username;
    QString password;

    QJsonObject toJson() const
    {
        return {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
    }
};

} // namespace pagora::shell
