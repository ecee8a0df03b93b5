#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace pagora::shell {

// The user part of a sign-in answer. Loosely typed fields ("any") stay QVariant; keys the client
// does not know are kept, so toJson gives back what the service sent.
class LoginModelUser
{
public:
    QString title;
    QVariant email;
    QString role;
    QVariant confirmed;
    QString phone;
    QString token; // the user's identifier, not the access token
    QVariant oauthProvider;
    QString address;
    QString postalCode;
    QString inviteCode;
    QVariant inviterId; // a number, a text or nothing: the service sends each
    QVariant changePasswordAt;
    QString createdAt;
    QString updatedAt;
    std::optional<qint64> bazaarCredit;
    std::optional<qint64> shoppingCartCount;
    QVariant description;
    std::optional<QVariantMap> user; // the person record

    static std::optional<LoginModelUser> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

private:
    QJsonObject m_raw;
};

} // namespace pagora::shell
