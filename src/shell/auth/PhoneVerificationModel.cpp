/*
 * Decodes the answer to a code request. An empty tracking code fails the decode, whereas an empty
 * phone is let through.
 */
#include "shell/auth/PhoneVerificationModel.h"

#include "records/JsonFields.h"

namespace pagora::shell {

std::optional<PhoneVerificationModel> PhoneVerificationModel::fromJson(const QJsonObject &json, QString *error)
{
    records::JsonFields f(json, error);
    PhoneVerificationModel m;
    m.phone = f.anyAsText("phone").value_or(QString());
    m.trackingCode = f.anyAsText("tracking_code").value_or(QString());
    // Skipped after an earlier failure, so a field that could not be read is not also reported as
    // missing.
    if (f.ok() && m.trackingCode.isEmpty())
        f.fail(QStringLiteral("tracking_code"), QStringLiteral("missing"));
    if (!f.ok())
        return std::nullopt;
    return m;
}

} // namespace pagora::shell
