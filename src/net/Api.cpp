/*
 * Sends requests built from one shared header map and reduces each reply to an ApiAnswer. The map
 * is copied when a request is made, so later changes reach later requests only. Replies to post
 * and put that carry "auth" go through updateCookie, which can store a new Authorization value for
 * the calls that follow; get and deleteRequest leave the map alone. Turning an answer into data is
 * a separate step, taken by the caller through parseResponseBody.
 */
#include "net/Api.h"

#include "net/FormBody.h"
#include "net/HttpTransport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::net {

// Hands out the live map, without a lock, so code that reads or changes it must not run on several
// threads at once.
QMap<QString, QString> &Api::headers()
{
    static QMap<QString, QString> map;
    return map;
}

static OutgoingRequest makeRequest(const QByteArray &verb, const QString &address, int timeoutMs,
                                   bool formBody = false)
{
    OutgoingRequest out;
    out.verb = verb;
    out.url = QUrl(address);
    out.timeoutMs = timeoutMs;
    for (auto it = Api::headers().cbegin(); it != Api::headers().cend(); ++it) {
        // Skipping the stored entry in any spelling keeps the JSON type put there by setHeader
        // from being sent beside the form type.
        if (formBody && it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            continue;
        out.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));
    }
    if (formBody)
        out.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    return out;
}

static ApiAnswer toAnswer(const RawReply &reply, bool connectionErrorMap)
{
    ApiAnswer answer;
    if (reply.hasResponse && !reply.isTransportError()) {
        answer.received = true;
        answer.statusCode = reply.status;
        answer.reasonPhrase = reply.reasonPhrase;
        // Only get asks for this mapping. For the other calls a failure leaves status 0 and an
        // empty message, which parseResponseBody later fills in.
        answer.body = reply.body;
    } else if (connectionErrorMap) {
        answer.message = QStringLiteral("Connection Error");
        answer.statusCode = 600;
    }
    return answer;
}

// Text that is not JSON parses to a null document and counts as no "auth". The key alone is enough
// here; its type is checked in updateCookie.
static bool bodyHasAuth(const ApiAnswer &answer)
{
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
    return doc.isObject() && doc.object().contains(QLatin1String("auth"));
}

QFuture<ApiAnswer> Api::get(const QString &address)
{
    return HttpTransport::instance()->send(makeRequest("GET", address, kGetTimeoutMs))
        .then([](const RawReply &reply) { return toAnswer(reply, true); });
}

QFuture<ApiAnswer> Api::post(const QString &address, const QString &jsonText)
{
    OutgoingRequest out = makeRequest("POST", address, kOtherTimeoutMs);
    out.body = jsonText.toUtf8();
    return HttpTransport::instance()->send(std::move(out)).then([](const RawReply &reply) {
        ApiAnswer answer = toAnswer(reply, false);
        if (answer.received && bodyHasAuth(answer))
            updateCookie(answer);
        return answer;
    });
}

QFuture<ApiAnswer> Api::put(const QString &address, const QVariantMap &fields)
{
    OutgoingRequest out = makeRequest("POST", address, kOtherTimeoutMs, true);
    out.body = FormBody::encode(fields);
    return HttpTransport::instance()->send(std::move(out)).then([](const RawReply &reply) {
        ApiAnswer answer = toAnswer(reply, false);
        if (answer.received && bodyHasAuth(answer))
            updateCookie(answer);
        return answer;
    });
}

QFuture<ApiAnswer> Api::deleteRequest(const QString &address)
{
    return HttpTransport::instance()->send(makeRequest("DELETE", address, kOtherTimeoutMs))
        .then([](const RawReply &reply) { return toAnswer(reply, false); });
}

QVariant Api::parseResponseBody(const ApiAnswer &answer)
{
    // The fallbacks make a failed post look like a failed get: status 0 and no message become 600
    // and "Connection Error".
    if (!answer.received) {
        return QVariantMap{
            {QStringLiteral("error"),
             answer.message.isEmpty() ? QStringLiteral("Connection Error") : answer.message},
            {QStringLiteral("statusCode"), answer.statusCode ? answer.statusCode : 600}};
    }
    if (answer.statusCode == 200) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(answer.body, &error);
        // An empty body is a parse error too, so a 200 without content gives the error map below,
        // still with statusCode 200.
        if (error.error == QJsonParseError::NoError)
            return doc.toVariant();
        return QVariantMap{{QStringLiteral("error"), answer.reasonPhrase},
                           {QStringLiteral("statusCode"), 200}};
    }
    // Callers must check the type they get: 204 gives an ApiAnswer, while 311 or 404 gives an
    // error map.
    if (answer.statusCode >= 201 && answer.statusCode <= 310)
        return QVariant::fromValue(answer);
    return QVariantMap{{QStringLiteral("error"), answer.reasonPhrase},
                       {QStringLiteral("statusCode"), answer.statusCode}};
}

// The value is stored as given, with no scheme added, and replaces the earlier one.
void Api::setCookie(const QString &value)
{
    headers().insert(QStringLiteral("Authorization"), value);
}

void Api::setHeader()
{
    headers().insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
}

void Api::removeCookies()
{
    // The two spellings are separate keys in this map, so both must go or a credential would still
    // be sent.
    headers().remove(QStringLiteral("Authorization"));
    headers().remove(QStringLiteral("authorization"));
    headers().insert(QStringLiteral("cookie"), QStringLiteral("null"));
}

void Api::updateCookie(const ApiAnswer &answer)
{
    // The status is judged before the body: 401 drops the stored credential, while a 500, for
    // example, keeps it even if its body has "auth".
    if (answer.statusCode != 200) {
        if (answer.statusCode == 401)
            removeCookies();
        return;
    }
    if (answer.body.trimmed() == "true")
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
    if (!doc.isObject())
        return;
    const QJsonValue auth = doc.object().value(QLatin1String("auth"));
    // An "auth" that is null or a number leaves the current header as it was.
    if (auth.isString())
        setCookie(auth.toString());
}

} // namespace pagora::net
