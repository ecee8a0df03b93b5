#include "net/HttpTransport.h"

#include "net/BodyFile.h"
#include "net/HostSlots.h"
#include "net/NetLogging.h"
#include "core/WhenAlive.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>

namespace pagora::net {

namespace {

constexpr qint64 kMostRoomSetAside = qint64(256) * 1024 * 1024;
// At most this much of a body is handed to the GUI thread in one step.
constexpr qint64 kMostAtOnce = 256 * 1024;

} // namespace

HttpTransport *HttpTransport::instance()
{
    static HttpTransport *transport = [] {
        auto *t = new HttpTransport;
        // Lives with the application object: the GUI thread.
        if (auto *app = QCoreApplication::instance(); app && t->thread() != app->thread())
            t->moveToThread(app->thread());
        return t;
    }();
    return transport;
}

HttpTransport::HttpTransport(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // A connection another part of the process closed may let one of ours start.
    HostSlots::instance().subscribe(this, [this](const QString &host) {
        if (m_queues.contains(host))
            pump(host);
    });
}

QString HttpTransport::hostKey(const QUrl &url)
{
    return HostSlots::keyOf(url);
}

int HttpTransport::inFlight(const QUrl &url) const
{
    return m_active.value(hostKey(url));
}

int HttpTransport::queued(const QUrl &url) const
{
    const auto it = m_queues.constFind(hostKey(url));
    return it == m_queues.cend() ? 0 : int(it->size());
}

QFuture<RawReply> HttpTransport::send(OutgoingRequest request)
{
    Pending pending;
    pending.request = std::move(request);
    pending.promise = std::make_shared<QPromise<RawReply>>();
    pending.promise->start();
    QFuture<RawReply> future = pending.promise->future();

    if (QThread::currentThread() == thread()) {
        enqueue(std::move(pending));
    } else {
        QMetaObject::invokeMethod(
            this, [this, p = std::move(pending)]() mutable { enqueue(std::move(p)); },
            Qt::QueuedConnection);
    }
    return future;
}

void HttpTransport::enqueue(Pending pending)
{
    pending.id = m_nextId++;
    const QString host = hostKey(pending.request.url);
    if (pending.request.cancelToken && pending.request.cancelToken->isCancelled()) {
        RawReply reply;
        reply.cancelled = true;
        reply.error = QNetworkReply::OperationCanceledError;
        complete(pending, reply);
        return;
    }
    if (pending.request.cancelToken) {
        const quint64 id = pending.id;
        QPointer<HttpTransport> self(this);
        pending.cancelSubscription = pending.request.cancelToken->onCancel([self, host, id] {
            if (self)
                QMetaObject::invokeMethod(self, [self, host, id] { self->dropQueued(host, id); },
                                          Qt::QueuedConnection);
        });
    }
    m_queues[host].push_back(std::move(pending));
    pump(host);
}

void HttpTransport::dropQueued(const QString &host, quint64 id)
{
    auto it = m_queues.find(host);
    if (it == m_queues.end())
        return;
    auto &queue = *it;
    for (auto p = queue.begin(); p != queue.end(); ++p) {
        if (p->id == id) {
            Pending pending = std::move(*p);
            queue.erase(p);
            RawReply reply;
            reply.cancelled = true;
            reply.error = QNetworkReply::OperationCanceledError;
            complete(pending, reply);
            return;
        }
    }
}

void HttpTransport::pump(const QString &host)
{
    auto &queue = m_queues[host];
    // The cap is the process's, shared with every other connection to the host.
    while (!queue.empty() && HostSlots::instance().tryAcquire(host)) {
        Pending pending = std::move(queue.front());
        queue.pop_front();
        start(std::move(pending));
    }
}

void HttpTransport::start(Pending pending)
{
    const QString host = hostKey(pending.request.url);
    const int active = ++m_active[host];
    m_peak = std::max(m_peak, active);

    QNetworkRequest request(pending.request.url);
    for (const auto &[name, value] : pending.request.headers)
        request.setRawHeader(name, value);

    QNetworkReply *reply = nullptr;
    if (pending.request.verb == "GET" && !pending.request.body)
        reply = m_manager->get(request);
    else
        reply = m_manager->sendCustomRequest(request, pending.request.verb,
                                             pending.request.body.value_or(QByteArray()));

    auto timedOut = std::make_shared<bool>(false);
    if (pending.request.timeoutMs > 0) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        timer->start(pending.request.timeoutMs);
    }
    if (pending.request.idleTimeoutMs > 0) {
        auto *idle = new QTimer(reply);
        idle->setSingleShot(true);
        idle->setInterval(pending.request.idleTimeoutMs);
        connect(idle, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        const auto restart = [idle](qint64, qint64) { idle->start(); };
        connect(reply, &QNetworkReply::downloadProgress, idle, restart);
        connect(reply, &QNetworkReply::uploadProgress, idle, restart);
        idle->start();
    }

    if (pending.request.progress) {
        QPointer<ProgressStream> progress = pending.request.progress;
        connect(reply, &QNetworkReply::downloadProgress, this,
                [progress](qint64 received, qint64 total) {
                    if (progress)
                        progress->add(received, total);
                });
    }

    // Cancelling an in-flight request aborts its reply; the queued path was handled in enqueue().
    if (pending.request.cancelToken) {
        pending.request.cancelToken->unsubscribe(pending.cancelSubscription);
        QPointer<QNetworkReply> guarded(reply);
        pending.cancelSubscription = pending.request.cancelToken->onCancel([guarded] {
            if (guarded)
                QMetaObject::invokeMethod(guarded, [guarded] {
                    if (guarded)
                        guarded->abort();
                }, Qt::QueuedConnection);
        });
    }

    // The body is taken as it arrives, into room set aside for its announced length: read in one
    // go at the end, a book of 12 MB was one copy into fresh memory on the GUI thread, tens of
    // milliseconds of page faults in a single step. Piece by piece the cost is spread over the
    // arrivals, and the finished body is handed on without a copy.
    auto body = std::make_shared<QByteArray>();
    reply->setReadBufferSize(kMostAtOnce);
    // A successful body asked to go to a file never gathers in memory; an error's body (a few
    // words from the service) still does.
    QPointer<BodyFile> file;
    if (!pending.request.bodyFile.isEmpty()) {
        file = new BodyFile(pending.request.bodyFile, pending.request.maxBodyBytes, this);
        const auto take = [reply, file] {
            if (!file || file->full())
                return; // left in the reply: the socket waits until the disk has caught up
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status > 299)
                return;
            if (!file->append(reply->readAll()))
                reply->abort();
        };
        connect(reply, &QNetworkReply::readyRead, file, take);
        connect(file, &BodyFile::drained, reply, take);
    }
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, file] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (file && status >= 200 && status <= 299)
            return;
        if (body->isEmpty()) {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // The length is the service's word: set aside room only for what a page or a book can be.
            if (announced > 0 && announced <= kMostRoomSetAside)
                body->reserve(announced);
        }
        body->append(reply->readAll());
    });

    auto shared = std::make_shared<Pending>(std::move(pending));
    connect(reply, &QNetworkReply::finished, this, [this, reply, shared, timedOut, host, body, file] {
        RawReply raw;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        raw.hasResponse = status.isValid();
        raw.status = status.toInt();
        raw.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        raw.body = std::move(*body);
        if (reply->isOpen() && !(file && raw.status >= 200 && raw.status <= 299))
            raw.body.append(reply->readAll());
        raw.error = reply->error();
        raw.errorText = reply->errorString();
        // A body that stops short of the length it announced is a broken connection, never a
        // shorter success (a compressed answer's length counts other bytes, so it is left out).
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool bodiless = shared->request.verb == "HEAD" || raw.status == 204
            || raw.status == 304;
        const bool toFile = file && raw.status >= 200 && raw.status <= 299;
        // What the reply still holds (reading waited for the disk) is the body's last piece.
        if (toFile && reply->isOpen() && reply->bytesAvailable() > 0 && !file->append(reply->readAll()))
            raw.error = QNetworkReply::OperationCanceledError;
        const qint64 received = toFile ? file->received() : raw.body.size();
        if (raw.error == QNetworkReply::NoError && announced.isValid() && !bodiless
            && !reply->hasRawHeader("Content-Encoding") && received < announced.toLongLong()) {
            raw.error = QNetworkReply::RemoteHostClosedError;
            raw.errorText = QStringLiteral("the answer ended before its announced length");
        }
        raw.timedOut = *timedOut;
        raw.cancelled = !raw.timedOut && raw.error == QNetworkReply::OperationCanceledError;
        if (raw.timedOut || raw.cancelled)
            raw.hasResponse = false;
        reply->deleteLater();
        --m_active[host];
        if (file) {
            // The connection is free at once; the answer is complete once its file is.
            const bool keep = toFile && raw.error == QNetworkReply::NoError && !raw.timedOut;
            const bool aborted = !raw.timedOut && raw.error == QNetworkReply::OperationCanceledError
                && !(shared->request.cancelToken && shared->request.cancelToken->isCancelled());
            core::whenAlive(file->finish(keep), this, [this, shared, raw, aborted](BodyFileState state) mutable {
                raw.bodyFile = state;
                // Stopped here for going past its cap, not by the caller: an answer that came,
                // and a body not kept.
                if (aborted && state == BodyFileState::overCap) {
                    raw.hasResponse = true;
                    raw.cancelled = false;
                    raw.error = QNetworkReply::NoError;
                }
                complete(*shared, std::move(raw));
            });
            file->deleteLater();
        } else {
            complete(*shared, std::move(raw));
        }
        HostSlots::instance().release(host);
        pump(host);
    });
}

void HttpTransport::complete(Pending &pending, RawReply reply)
{
    if (pending.request.cancelToken)
        pending.request.cancelToken->unsubscribe(pending.cancelSubscription);
    const bool answered = reply.hasResponse;
    const bool unreached = !answered && reply.isTransportError();
    if (unreached)
        qCDebug(lcNet) << "transport error on" << pending.request.url.host() << reply.error;
    // Told before the result is handed on, so whoever continues on it already reads the new
    // connection state.
    if (answered || unreached)
        emit reachability(pending.id, pending.request.url, answered);
    pending.promise->addResult(std::move(reply));
    pending.promise->finish();
}

} // namespace pagora::net
