#pragma once

#include "net/BodyFileState.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

namespace pagora::net {

// What came back from the wire, before any mapping.
struct RawReply
{
    bool hasResponse = false; // an HTTP status line arrived
    int status = 0;
    QString reasonPhrase;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    bool cancelled = false;
    bool timedOut = false;
    // When the body was asked to go to a file: what became of it (`body` is then empty, unless
    // the answer was an error).
    BodyFileState bodyFile = BodyFileState::none;

    // The request never reached the service or the connection broke underneath it.
    bool isTransportError() const
    {
        if (cancelled)
            return false;
        if (timedOut)
            return true;
        switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
            return true;
        default:
            return false;
        }
    }
};

} // namespace pagora::net
