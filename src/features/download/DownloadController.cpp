/*
 * Fetches one page image over HTTP and reports the outcome through the callbacks of the sink
 * passed in. The request is first checked against the page range, the book token and the image
 * already held, and only then is it sent. A timer and the answer share a flag, so a timeout can be
 * told from other endings. The sink's guard is tested on entry and again when the answer arrives.
 */
#include "features/download/DownloadController.h"

#include "core/WhenAlive.h"
#include "net/CancelToken.h"
#include "net/Console.h"
#include "net/HttpTransport.h"
#include "shell/Timers.h"

#include <QUrl>

#include <memory>

namespace pagora::download {

DownloadController::DownloadController(QObject *parent) : shell::PageImageFetcher(parent) {}

void DownloadController::onInit()
{
    net::consoleLine(QStringLiteral("created main controller"));
}

// For "x/books/ab12/3.webp" the marker is at 2, the token runs from 8 to the slash at 12, and the
// result is "ab12". Without that closing slash the result is empty, which startDownload rejects.
QString DownloadController::bookTokenFromUrl(const QString &url)
{
    static const QString marker = QStringLiteral("books/");
    const qsizetype at = url.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    const qsizetype end = url.indexOf(QLatin1Char('/'), from);
    if (end < 0)
        return {};
    return url.mid(from, end - from);
}

bool DownloadController::isUsableImage(int status, const QByteArray &body)
{
    // Twelve bytes are the least that hold the WebP mark, which sits at offsets 8 to 11 after
    // "RIFF" and a size.
    if (status < 200 || status >= 300 || body.size() < 12)
        return false;
    const bool jpeg = body.startsWith("\xFF\xD8\xFF");
    const bool webp = body.startsWith("RIFF") && body.mid(8, 4) == "WEBP";
    const bool png = body.startsWith("\x89PNG");
    return jpeg || webp || png;
}

void DownloadController::startDownload(int page, const QString &url, const shell::PageImageSink &sink)
{
    if (!sink.guard)
        return;
    const QString token = bookTokenFromUrl(url);
    net::consoleLine(QStringLiteral("d1: ") + QString::number(page) + QLatin1Char(' ') + token + QLatin1Char(' ')
                     + QString::number(sink.pagesCount));
    if (page < 0 || page >= sink.pagesCount || token.isEmpty()) {
        if (sink.onRejected)
            sink.onRejected();
        return;
    }
    if (sink.hasImage && sink.hasImage()) {
        if (sink.onAlreadyLoaded)
            sink.onAlreadyLoaded();
        return;
    }
    if (sink.onStarted)
        sink.onStarted();
    net::consoleLine(QStringLiteral("dl start for book : ") + token + QStringLiteral(" -  page : ") + QString::number(page));

    net::OutgoingRequest request;
    request.verb = "GET";
    request.url = QUrl(url);
    net::CancelToken cancel;
    request.cancelToken = cancel;

    // Shared because the timer's callback and the answer's callback each keep their own copy of
    // the captures.
    auto timedOut = std::make_shared<bool>(false);
    const int timer = shell::Timers::instance()->singleShot(kPageTimeoutMs, this, [cancel, timedOut]() mutable {
        *timedOut = true;
        cancel.cancel();
    });

    // This controller lives for the whole run; whenAlive keeps the future finishing all the same.
    core::whenAlive(net::HttpTransport::instance()->send(request), this, [=, this](const net::RawReply &reply) {
        shell::Timers::instance()->cancel(timer);
        if (!sink.guard)
            return;
        // Tested before the transport error, so a request cancelled by the timer is reported
        // through onFailed whatever its reply looks like.
        if (*timedOut) {
            if (sink.onFailed)
                sink.onFailed();
        } else if (reply.isTransportError()) {
            net::consoleLine(QStringLiteral("download err web ") + reply.errorText);
            if (sink.onTransportError)
                sink.onTransportError(reply.errorText);
            return;
        } else if (reply.hasResponse && isUsableImage(reply.status, reply.body)) {
            if (sink.onImage)
                sink.onImage(reply.body, token);
        } else if (sink.onFailed) {
            sink.onFailed();
        }
        net::consoleLine(QStringLiteral("download ended for book : ") + token + QStringLiteral(" -  page : ")
                         + QString::number(page));
    });
}

} // namespace pagora::download
