#pragma once

#include "net/ApiAnswer.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pagora::net {

// The reader's own request class: one process-wide header map (holding "Authorization" once the
// account sets it), fixed time limits (60 s for GET, 30 s for the others) and no status mapping:
// callers read answers through parseResponseBody.
class Api
{
public:
    static constexpr int kGetTimeoutMs = 60000;
    static constexpr int kOtherTimeoutMs = 30000;

    static QMap<QString, QString> &headers();

    // A time-out or transport error gives {received: false, message "Connection Error", 600}.
    static QFuture<ApiAnswer> get(const QString &address);
    // POST of a JSON text; an answer whose JSON body has "auth" goes through updateCookie.
    static QFuture<ApiAnswer> post(const QString &address, const QString &jsonText);
    // The fields as a form-encoded POST; the form content type replaces any "Content-Type" of the
    // header map for this request only. No answer on failure.
    static QFuture<ApiAnswer> put(const QString &address, const QVariantMap &fields);
    static QFuture<ApiAnswer> deleteRequest(const QString &address);

    // 200: decoded JSON (or {"error": reason, "statusCode": 200}); 201..310: the answer itself
    // (QVariant holding ApiAnswer); other status: {"error": reason, "statusCode": status};
    // no answer: {"error": message or "Connection Error", "statusCode": code or 600}.
    static QVariant parseResponseBody(const ApiAnswer &answer);

    static void setCookie(const QString &value);
    static void setHeader();
    static void removeCookies();
    static void updateCookie(const ApiAnswer &answer);
};

} // namespace pagora::net
