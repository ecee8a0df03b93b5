/*
 * Turns a JSON object into an account record, giving no record at all when the field reader
 * reports a problem.
 */
#include "records/Account.h"

#include "records/JsonFields.h"

namespace pagora::records {

std::optional<Account> Account::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    Account a;
    a.title = f.text("title");
    a.phone = f.text("phone");
    for (const char *key : {"email", "role", "token", "postal_code", "invite_code", "change_password_at",
                            "created_at", "updated_at", "description"})
        f.text(key);
    // The returned numbers are dropped like the texts above; these values get no member and stay
    // reachable only through m_json.
    f.number("confirmed");
    f.number("bazaar_credit");
    if (!f.ok())
        return std::nullopt;
    a.m_json = json;
    return a;
}

} // namespace pagora::records
