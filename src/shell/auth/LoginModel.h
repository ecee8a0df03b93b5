#pragma once

#include "shell/auth/LoginModelUser.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::shell {

// Answer of sign-in, registration and password reset: the access token and the user.
class LoginModel
{
public:
    std::optional<LoginModelUser> user;
    QString auth; // the access token, as issued

    // Fails when "auth" is missing or not a text: a sign-in without a token is no sign-in.
    static std::optional<LoginModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

} // namespace pagora::shell
