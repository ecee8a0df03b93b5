/*
 * Turns the user part of a sign-in answer into typed fields and back. Reading goes through one
 * JsonFields reader whose state decides at the end whether a user is returned. The source object
 * is stored next to the fields, and writing starts from it, so the two directions depend on each
 * other through m_raw.
 */
#include "shell/auth/LoginModelUser.h"

#include "records/JsonFields.h"

namespace pagora::shell {

// Gives JSON null for an absent number. A present one passes through double, which is exact for
// whole numbers up to 2^53 (9007199254740992).
static QJsonValue orNull(const std::optional<qint64> &v)
{
    return v ? QJsonValue(double(*v)) : QJsonValue();
}

std::optional<LoginModelUser> LoginModelUser::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    LoginModelUser u;
    // A text the reader has no value for becomes an empty string, so an absent title and an empty
    // one look the same afterwards. The two optional integers below keep that difference.
    u.title = f.text("title").value_or(QString());
    u.email = f.freeValue("email");
    u.role = f.text("role").value_or(QString());
    u.confirmed = f.freeValue("confirmed");
    u.phone = f.anyAsText("phone").value_or(QString());
    u.token = f.text("token").value_or(QString());
    u.oauthProvider = f.freeValue("oauth_provider");
    u.address = f.text("address").value_or(QString());
    u.postalCode = f.anyAsText("postal_code").value_or(QString());
    u.inviteCode = f.anyAsText("invite_code").value_or(QString());
    u.inviterId = f.freeValue("inviter_id");
    u.changePasswordAt = f.freeValue("change_password_at");
    u.createdAt = f.text("created_at").value_or(QString());
    u.updatedAt = f.text("updated_at").value_or(QString());
    u.bazaarCredit = f.integer("bazaar_credit");
    u.shoppingCartCount = f.integer("shopping_cart_count");
    u.description = f.freeValue("description");
    u.user = f.freeObject("user");
    if (!f.ok())
        return std::nullopt;
    // Stored only after the reads succeeded; without this copy, toJson would lose the keys that
    // have no field here.
    u.m_raw = json;
    return u;
}

QJsonObject LoginModelUser::toJson() const
{
    // The inserts overwrite the known keys and leave the others as received, so a changed field
    // wins over the stored value. Known keys are written even when the source lacked them, as
    // empty text or null.
    QJsonObject o = m_raw;
    o.insert(QStringLiteral("title"), title);
    o.insert(QStringLiteral("email"), QJsonValue::fromVariant(email));
    o.insert(QStringLiteral("role"), role);
    o.insert(QStringLiteral("confirmed"), QJsonValue::fromVariant(confirmed));
    o.insert(QStringLiteral("phone"), phone);
    o.insert(QStringLiteral("token"), token);
    o.insert(QStringLiteral("oauth_provider"), QJsonValue::fromVariant(oauthProvider));
    o.insert(QStringLiteral("address"), address);
    o.insert(QStringLiteral("postal_code"), postalCode);
    o.insert(QStringLiteral("invite_code"), inviteCode);
    o.insert(QStringLiteral("inviter_id"), QJsonValue::fromVariant(inviterId));
    o.insert(QStringLiteral("change_password_at"), QJsonValue::fromVariant(changePasswordAt));
    o.insert(QStringLiteral("created_at"), createdAt);
    o.insert(QStringLiteral("updated_at"), updatedAt);
    o.insert(QStringLiteral("bazaar_credit"), orNull(bazaarCredit));
    o.insert(QStringLiteral("shopping_cart_count"), orNull(shoppingCartCount));
    o.insert(QStringLiteral("description"), QJsonValue::fromVariant(description));
    o.insert(QStringLiteral("user"), user ? QJsonValue(QJsonObject::fromVariantMap(*user)) : QJsonValue());
    return o;
}

} // namespace pagora::shell
