/*
 * Sends GET requests with a process-wide header map of its own and hands the replies to
 * ResponseMapper in its baseClient flavor.
 */
#include "net/BaseClient.h"

#include "net/Console.h"
#include "net/HttpTransport.h"
#include "net/ResponseMapper.h"
#include "net/failures/Failures.h"

#include <QPromise>
#include <QStringList>

namespace pagora::net {

// Separate from Api::headers(), so a credential set there is not sent from here.
QMap<QString, QString> &BaseClient::headers()
{
    static QMap<QString, QString> map;
    return map;
}

QFuture<Result<ApiResponse>> BaseClient::get(const QString &address)
{
    // Header values may hold credentials: the console only ever sees their names.
    consoleLine(QStringLiteral("headers ") + QStringList(headers().keys()).join(QLatin1String(", ")));

    OutgoingRequest out;
    out.verb = "GET";
    out.url = QUrl(address);
    for (auto it = headers().cbegin(); it != headers().cend(); ++it)
        out.headers.append(qMakePair(it.key().toUtf8(), it.value().toUtf8()));

    // Refused before sending, since a relative address can still be a valid QUrl; the caller gets
    // a finished future holding the failure.
    if (!out.url.isValid() || out.url.scheme().isEmpty() || out.url.host().isEmpty()) {
        QPromise<Result<ApiResponse>> promise;
        promise.start();
        promise.addResult(Result<ApiResponse>(ServerFailure(genericErrorMessage())));
        promise.finish();
        return promise.future();
    }

    return HttpTransport::instance()->send(std::move(out)).then([](const RawReply &reply) {
        // A missing response and a transport error give the same ServerFailure, unlike
        // APIProvider, which reports the latter as a ConnectionFailure.
        if (!reply.hasResponse || reply.isTransportError())
            return Result<ApiResponse>(ServerFailure(genericErrorMessage()));
        return ResponseMapper::map(reply, ResponseType::json, ResponseMapper::Flavor::baseClient);
    });
}

void BaseClient::handleError(const Failure &failure)
{
    // Other kinds of failure are passed over without any output.
    if (failure.is<FetchDataException>())
        consoleLine(failure.message());
}

} // namespace pagora::net
