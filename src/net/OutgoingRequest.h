#pragma once

#include "net/CancelToken.h"
#include "net/ProgressStream.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace pagora::net {

// Everything the transport needs to send one request; built by APIProvider, BaseClient and Api.
struct OutgoingRequest
{
    QByteArray verb = "GET";
    QUrl url;
    // Header names keep the caller's spelling ("MacId", "authorization"); order kept for stable tests.
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    int timeoutMs = 0; // 0: no limit of our own
    // Gives up when nothing has moved in either direction for this long (0: never), so a service
    // that takes the request and then stays silent cannot keep a screen busy for ever, while a
    // long download that keeps arriving is never cut.
    int idleTimeoutMs = 0;
    std::optional<CancelToken> cancelToken;
    QPointer<ProgressStream> progress;
    // A successful answer's body goes to this file as it arrives instead of into memory
    // (BodyFile), at most maxBodyBytes of it (0: no cap).
    QString bodyFile;
    qint64 maxBodyBytes = 0;
};

} // namespace pagora::net
