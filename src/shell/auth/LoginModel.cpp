/*
 * Decodes a sign-in answer into a token with an optional user, and writes the pair back as JSON.
 * Failures gather in one reader, which is asked before a model is handed out.
 */
#include "shell/auth/LoginModel.h"

#include "records/JsonFields.h"

namespace pagora::shell {

std::optional<LoginModel> LoginModel::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    LoginModel m;
    const std::optional<QString> auth = f.text("auth");
    m.user = f.record<LoginModelUser>("user", [](const QJsonObject &o, QString *e) {
        return LoginModelUser::fromJson(o, e);
    });
    // Runs only while no failure stands, so a failed read is not reported again as a missing
    // token. Past the next check auth must hold a value, which makes the dereference below valid.
    if (f.ok() && (!auth || auth->isEmpty()))
        f.fail(QStringLiteral("auth"), QStringLiteral("missing access token"));
    if (!f.ok())
        return std::nullopt;
    m.auth = *auth;
    return m;
}

QJsonObject LoginModel::toJson() const
{
    return {{QStringLiteral("auth"), auth},
            {QStringLiteral("user"), user ? QJsonValue(user->toJson()) : QJsonValue()}};
}

} // namespace pagora::shell
