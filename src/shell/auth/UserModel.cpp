/*
 * Builds the account's user from a variant map and writes it back under the same keys, so the
 * output of one direction can feed the other. Identity and contact fields are turned into text on
 * the way in, while the rest keep the variant type they came with.
 */
#include "shell/auth/UserModel.h"

namespace pagora::shell {

// Returns the value under key as text, or an empty string when it is missing or null.
static QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (!v.isValid() || v.isNull())
        return {};
    // A number may arrive as a double. Whole ones are printed as integers, so 1000000.0 becomes
    // "1000000" with no exponent; 2.5 fails the comparison and takes the general conversion below.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString();
}

UserModel UserModel::fromMap(const QVariantMap &map)
{
    UserModel u;
    u.title = textOf(map, "title");
    u.email = textOf(map, "email");
    u.phone = textOf(map, "phone");
    u.inviteCode = textOf(map, "invite_code");
    u.inviterId = textOf(map, "inviter_id");
    // From here on values are taken unconverted; a missing key leaves an invalid QVariant, which
    // toJson later writes as null.
    u.changePasswordAt = map.value(QStringLiteral("change_password_at"));
    u.createdAt = map.value(QStringLiteral("created_at"));
    u.updatedAt = map.value(QStringLiteral("updated_at"));
    u.bazaarCredit = map.value(QStringLiteral("bazaar_credit"));
    u.shoppingCartCount = map.value(QStringLiteral("shopping_cart_count"));
    u.description = map.value(QStringLiteral("description"));
    u.user = map.value(QStringLiteral("user"));
    return u;
}

QVariantMap UserModel::toMap() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("email"), email},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("invite_code"), inviteCode},
            {QStringLiteral("inviter_id"), inviterId},
            {QStringLiteral("change_password_at"), changePasswordAt},
            {QStringLiteral("created_at"), createdAt},
            {QStringLiteral("updated_at"), updatedAt},
            {QStringLiteral("bazaar_credit"), bazaarCredit},
            {QStringLiteral("shopping_cart_count"), shoppingCartCount},
            {QStringLiteral("description"), description},
            {QStringLiteral("user"), user}};
}

} // namespace pagora::shell
