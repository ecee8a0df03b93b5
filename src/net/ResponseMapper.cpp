#include "net/ResponseMapper.h"

#include "net/NetLogging.h"
#include "net/PgLogout.h"
#include "net/ServiceContext.h"
#include "net/failures/Failures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagora::net {

// Any JSON value as the whole body, a lone text or number included (a document holds only
// objects and lists, so the body is read as the single entry of a list).
static std::optional<QJsonValue> jsonValueOf(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "\n]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

std::optional<QString> ResponseMapper::unprocessableMessage(const QByteArray &body)
{
    std::optional<QJsonValue> value = jsonValueOf(body);
    if (!value)
        return std::nullopt;
    // Some answers carry the message list as a JSON text that holds the list: decode it once more.
    if (value->isString()) {
        value = jsonValueOf(value->toString().toUtf8());
        if (!value)
            return std::nullopt;
    }
    if (!value->isArray() || value->toArray().isEmpty())
        return std::nullopt;
    const QJsonValue first = value->toArray().first();
    if (!first.isObject())
        return std::nullopt;
    const QJsonValue message = first.toObject().value(QLatin1String("message"));
    if (!message.isString())
        return std::nullopt;
    return message.toString();
}

static Result<ApiResponse> decodeOk(const RawReply &reply, ResponseType type)
{
    if (type == ResponseType::bytes)
        return Result<ApiResponse>::ok(ApiResponse(reply.status, QJsonValue(), reply.body));
    if (reply.body.trimmed().isEmpty())
        return Result<ApiResponse>::ok(ApiResponse(reply.status, QJsonValue(QJsonValue::Null), {}));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
    if (error.error != QJsonParseError::NoError) {
        // A body that is not JSON is not a usable answer.
        qCWarning(lcNet) << "answer body is not JSON:" << error.errorString();
        return ServerFailure(genericErrorMessage(), reply.status);
    }
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    return Result<ApiResponse>::ok(ApiResponse(reply.status, value, {}));
}

Result<ApiResponse> ResponseMapper::map(const RawReply &reply, ResponseType type, Flavor flavor)
{
    const int status = reply.status;
    if (status == 200)
        return decodeOk(reply, type);
    // Only error answers carry their body as the message (a large successful body is never
    // copied into a text here).
    const QString bodyText = QString::fromUtf8(reply.body);
    switch (status) {
    case 400:
        pgLogout();
        return UnAuthorizedException(genericErrorMessage(), status);
    case 401:
        pgLogout();
        return UnAuthorizedException(bodyText, status);
    case 402:
        return PaymentRequiredException(bodyText, status);
    case 403:
        return ForbiddenException(bodyText, status);
    case 404:
    case 405:
        return NotFoundException(bodyText, status);
    case 422: {
        const std::optional<QString> message = unprocessableMessage(reply.body);
        if (!message) {
            qCWarning(lcNet) << "422 answer without a message list";
            if (flavor == Flavor::baseClient)
                return UnprocessableContent(genericErrorMessage(), status);
            return ServerFailure(genericErrorMessage(), status);
        }
        ServiceContext::instance().showTransientMessage(*message);
        if (flavor == Flavor::baseClient)
            return UnprocessableContent(genericErrorMessage(), status);
        return UnprocessableContent(*message, status);
    }
    case 500:
        return InternalServerError(bodyText, status);
    case 503:
        return ServiceUnavailableException(bodyText, status);
    default:
        return FetchDataException(QStringLiteral("Error occured with code : ") + QString::number(status),
                                  status);
    }
}

} // namespace pagora::net
