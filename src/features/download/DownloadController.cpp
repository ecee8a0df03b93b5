#include "features/download/DownloadController.h"

#include "core/WhenAlive.h"
#include "features/reader/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLog.h"
#include "net/CancelToken.h"
#include "net/Console.h"
#include "net/HttpTransport.h"
#include "shell/Timers.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace pagora::download {

using reader::PaperController;
using reader::ReaderController;

DownloadController::DownloadController(QObject *parent) : shell::Controller(parent) {}

void DownloadController::onInit()
{
    net::consoleLine(QStringLiteral("created main controller"));
}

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
    if (status < 200 || status >= 300 || body.size() < 12)
        return false;
    const bool jpeg = body.startsWith("\xFF\xD8\xFF");
    const bool webp = body.startsWith("RIFF") && body.mid(8, 4) == "WEBP";
    const bool png = body.startsWith("\x89PNG");
    return jpeg || webp || png;
}

void DownloadController::startDownload(int page, const QString &url, ReaderController *reader)
{
    if (!reader)
        return;
    const QString token = bookTokenFromUrl(url);
    PaperController *paper = reader->getPaperController(page);
    net::consoleLine(QStringLiteral("d1: ") + QString::number(page) + QLatin1Char(' ') + token + QLatin1Char(' ')
                     + QString::number(reader->pagesCount()));
    if (!paper)
        return;
    if (page < 0 || page >= reader->pagesCount() || token.isEmpty()) {
        paper->setFailPage(page);
        paper->setDataStatus(QStringLiteral("failed"));
        return;
    }
    if (!paper->imageBytes().isEmpty() || paper->imageStatus() == QLatin1String("done")) {
        paper->setProcess(reader, false);
        return;
    }
    paper->setDownloadedStatusOnly(QStringLiteral("downloading"), page);
    net::consoleLine(QStringLiteral("dl start for book : ") + token + QStringLiteral(" -  page : ") + QString::number(page));

    net::OutgoingRequest request;
    request.verb = "GET";
    request.url = QUrl(url);
    net::CancelToken cancel;
    request.cancelToken = cancel;

    auto timedOut = std::make_shared<bool>(false);
    const int timer = shell::Timers::instance()->singleShot(kPageTimeoutMs, this, [cancel, timedOut]() mutable {
        *timedOut = true;
        cancel.cancel();
    });

    QPointer<PaperController> paperGuard(paper);
    QPointer<ReaderController> readerGuard(reader);
    core::whenAlive(net::HttpTransport::instance()->send(request), this, [=, this](const net::RawReply &reply) {
        shell::Timers::instance()->cancel(timer);
        if (!paperGuard || !readerGuard)
            return;
        if (*timedOut) {
            paperGuard->setFailPage(page);
        } else if (reply.isTransportError()) {
            net::consoleLine(QStringLiteral("download err web ") + reply.errorText);
            paperGuard->setFail(readerGuard, false);
            return;
        } else if (reply.hasResponse && isUsableImage(reply.status, reply.body)) {
            paperGuard->setImageBytes(reply.body);
            paperGuard->setImageInCache(reply.body, token);
            paperGuard->setProcess(readerGuard, false);
        } else {
            paperGuard->setFailPage(page);
        }
        net::consoleLine(QStringLiteral("download ended for book : ") + token + QStringLiteral(" -  page : ")
                         + QString::number(page));
    });
}

} // namespace pagora::download
