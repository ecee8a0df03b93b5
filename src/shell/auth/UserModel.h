#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pagora::shell {

// The signed-in user as the account keeps it (AccountController.user). Made from any map: a
// missing key gives an empty field, so it never fails.
class UserModel
{
public:
    QString title;
    QString email;
    QString phone;
    QString inviteCode;
    QString inviterId;
    QVariant changePasswordAt;
    QVariant createdAt;
    QVariant updatedAt;
    QVariant bazaarCredit;
    QVariant shoppingCartCount;
    QVariant description;
    QVariant user;

    static UserModel fromMap(const QVariantMap &map);
    QVariantMap toMap() const;
    QJsonObject toJson() const { return QJsonObject::fromVariantMap(toMap()); }
};

} // namespace pagora::shell
