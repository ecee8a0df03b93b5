#pragma once

#include "net/ApiResponse.h"
#include "net/Result.h"

#include <QFuture>
#include <QMap>
#include <QString>

namespace pagora::net {

class Failure;

// The plain GET client of the store search's later pages. Same status mapping as APIProvider,
// except: no ConnectionFailure (every error without an answer is a ServerFailure), and an
// undecodable-or-not 422 fails with UnprocessableContent("خطایی رخ داد").
class BaseClient
{
public:
    // The process-wide header map sent with every BaseClient request (empty unless set).
    static QMap<QString, QString> &headers();

    static QFuture<Result<ApiResponse>> get(const QString &address);

    // Prints the message of a FetchDataException; other failures are left alone.
    static void handleError(const Failure &failure);
};

} // namespace pagora::net
