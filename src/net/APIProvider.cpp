/*
 * Turns an endpoint description into one HTTP exchange: the method decides which parts of the
 * description are used, the headers are settled once the body is known, and the finished request
 * goes to the shared HttpTransport. The reply is then mapped to a Result in a continuation, so
 * callers get failures as values. The description is read before request() returns and need not
 * outlive the call.
 */
#include "net/APIProvider.h"

#include "net/Console.h"
#include "net/HttpTransport.h"
#include "net/ServiceContext.h"
#include "net/NetLogging.h"
#include "net/ResponseMapper.h"
#include "net/failures/Failures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QPromise>
#include <QUrlQuery>

namespace pagora::net {

APIProvider &APIProvider::instance()
{
    static APIProvider provider;
    return provider;
}

// No value means no body at all, which differs from an empty one: an empty string still counts as
// a body and so gets a content type. A string goes out as its bare UTF-8 text, without JSON
// quotes.
static std::optional<QByteArray> encodeBody(const QJsonValue &body)
{
    switch (body.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::Object:
        return QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array:
        return QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::String:
        return body.toString().toUtf8();
    case QJsonValue::Bool:
        return body.toBool() ? QByteArray("true") : QByteArray("false");
    case QJsonValue::Double:
        return QByteArray::number(body.toDouble());
    }
    return std::nullopt;
}

// Parameters already in the address stay and the map's are added after them: "?a=1" with {b: 2}
// gives "?a=1&b=2". A key present in both is sent twice, not replaced.
static QUrl withQuery(const QString &address, const QVariantMap &query)
{
    QUrl url(address);
    if (query.isEmpty())
        return url;
    QUrlQuery q(url);
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        q.addQueryItem(it.key(), it.value().toString());
    url.setQuery(q);
    return url;
}

// The map's keys are case-sensitive while HTTP header names are not, so a plain lookup would miss
// "content-type".
static bool hasHeader(const Headers &headers, const QString &name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QFuture<Result<ApiResponse>> APIProvider::request(const APIRequestRepresentable &description)
{
    const QString address = description.address();
    consoleLine(QStringLiteral("urlAll: ") + address);

    OutgoingRequest out;
    out.verb = verbOf(description.method());
    Headers headers = description.headers().value_or(Headers());
    switch (description.method()) {
    case HTTPMethod::get:
        // Every GET carries the JSON content type, with or without headers of its own.
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        out.url = withQuery(address, description.query());
        out.cancelToken = description.cancelToken();
        out.progress = description.progressStream();
        out.bodyFile = description.bodyFile();
        out.maxBodyBytes = description.maxBodyBytes();
        break;
    case HTTPMethod::post:
        out.url = withQuery(address, description.query());
        out.body = encodeBody(description.body());
        break;
    case HTTPMethod::delete_:
        out.url = withQuery(address, description.query());
        break;
    case HTTPMethod::put:
        out.url = QUrl(address);
        out.body = encodeBody(description.body());
        break;
    }
    // The raw body replaces whatever encodeBody gave. Each spelling of Content-Type is erased
    // first, because inserting would replace only the exact spelling and two types could go out; a
    // multipart body is unreadable without the boundary in its own type.
    if (description.rawBody() && description.method() != HTTPMethod::get
        && description.method() != HTTPMethod::delete_) {
        out.body = description.rawBody();
        for (auto it = headers.begin(); it != headers.end();) {
            if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
                it = headers.erase(it);
            else
                ++it;
        }
        headers.insert(QStringLiteral("Content-Type"), description.rawContentType());
    }
    // Runs after the raw body is settled, so JSON is only the default for a body whose type nobody
    // named.
    if (out.body && !hasHeader(headers, QStringLiteral("Content-Type")))
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        out.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));

    // Refused before it reaches the transport, as an already finished future. An address of
    // "/books", for example, has neither scheme nor host.
    if (!out.url.isValid() || out.url.scheme().isEmpty() || out.url.host().isEmpty()) {
        qCWarning(lcNet) << "request refused: the address is not absolute";
        QPromise<Result<ApiResponse>> promise;
        promise.start();
        promise.addResult(Result<ApiResponse>(ServerFailure(genericErrorMessage())));
        promise.finish();
        return promise.future();
    }

    out.idleTimeoutMs = ServiceContext::instance().idleTimeoutMs();
    // Copied out because the continuation may run after the description is gone.
    const ResponseType type = description.responseType();
    return HttpTransport::instance()->send(std::move(out)).then([type](const RawReply &reply) {
        if (reply.isTransportError())
            return Result<ApiResponse>(ConnectionFailure(QString()));
        // There is no status to map here. The cancelled flag lets the caller tell a stopped
        // request from a failed one.
        if (!reply.hasResponse) {
            ServerFailure failure(genericErrorMessage());
            failure.setCancelled(reply.cancelled);
            return Result<ApiResponse>(failure);
        }
        Result<ApiResponse> mapped = ResponseMapper::map(reply, type, ResponseMapper::Flavor::provider);
        // The file's state is added to a copy of the mapped answer. An ok result can carry
        // notWritten or overCap, so a caller that asked for a file must check bodyFile() before
        // using it.
        if (mapped.isOk() && reply.bodyFile != BodyFileState::none) {
            ApiResponse response = mapped.value();
            response.setBodyFile(reply.bodyFile);
            return Result<ApiResponse>::ok(std::move(response));
        }
        return mapped;
    });
}

} // namespace pagora::net
