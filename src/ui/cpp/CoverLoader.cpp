#include "ui/cpp/CoverLoader.h"

#include "net/HostSlots.h"
#include "ui/cpp/CoverJob.h"
#include "ui/cpp/UiLog.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace pagora::ui {

namespace {

QImage decode(const QByteArray &bytes, QSize requested, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // A request with a zero or negative side decodes at full size. A 1000x1600 cover asked for at
    // 200x200 gets the target 200x320, which fills the box and exceeds it on one side.
    if (requested.isValid() && !requested.isEmpty() && full.isValid()) {
        // Decode straight at the drawn size (never upscale); keeps memory down for grids.
        const QSize target = full.scaled(requested, Qt::KeepAspectRatioByExpanding);
        if (target.width() < full.width())
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

CoverLoader::CoverLoader(QString cacheDirectory, QObject *parent)
    : QObject(parent)
    , m_cacheDirectory(std::move(cacheDirectory))
{
}

CoverLoader::~CoverLoader()
{
    // The callback captures this, so the subscription must not outlive the loader.
    if (m_slotSubscription)
        net::HostSlots::instance().unsubscribe(m_slotSubscription);
}

void CoverLoader::post(std::shared_ptr<CoverJob> job)
{
    // The lambda's copy of the shared_ptr keeps the job alive until the loader's thread runs it.
    QMetaObject::invokeMethod(this, [this, job] { enqueue(job); }, Qt::QueuedConnection);
}

void CoverLoader::ensureManager()
{
    if (m_manager)
        return;
    m_manager = new QNetworkAccessManager(this);
    // Follows redirects, except from https down to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_cacheDirectory.isEmpty()) {
        auto *cache = new QNetworkDiskCache(m_manager);
        cache->setCacheDirectory(m_cacheDirectory);
        cache->setMaximumCacheSize(kCacheBytes);
        m_manager->setCache(cache);
    }
}

void CoverLoader::enqueue(const std::shared_ptr<CoverJob> &job)
{
    if (job->isCancelled())
        return;
    if (m_slotSubscription == 0) {
        // A connection the request layer closed may let a waiting cover start.
        m_slotSubscription = net::HostSlots::instance().subscribe(this, [this](const QString &host) {
            if (m_waiting.contains(host))
                startNext(host);
        });
    }
    const QString host = net::HostSlots::keyOf(job->url());
    m_waiting[host].enqueue(job);
    startNext(host);
}

void CoverLoader::startNext(const QString &host)
{
    auto &queue = m_waiting[host];
    while (!queue.isEmpty()) {
        if (queue.head()->isCancelled()) {
            queue.dequeue();
            continue;
        }
        ensureManager();
        // Covers never change under the same address: a copy on disk is shown as it is, without
        // asking the service (the disk cache's own rules would ask again, and offline show
        // nothing, for an answer that named no lifetime, as the store's covers do).
        if (showStored(queue.head())) {
            queue.dequeue();
            continue;
        }
        // Files under a local image base open no connection; web covers share the process's cap.
        const bool web = !queue.head()->url().isLocalFile();
        if (web && !net::HostSlots::instance().tryAcquire(host))
            break;
        std::shared_ptr<CoverJob> job = queue.dequeue();
        QNetworkRequest request(job->url());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
        request.setTransferTimeout(kTimeoutMs);
        QNetworkReply *reply = m_manager->get(request);
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, job, host, web] { finished(reply, job, host, web); });
    }
    if (queue.isEmpty())
        m_waiting.remove(host);
}

bool CoverLoader::showStored(const std::shared_ptr<CoverJob> &job)
{
    QAbstractNetworkCache *cache = m_manager->cache();
    if (!cache || job->url().isLocalFile())
        return false;
    const std::unique_ptr<QIODevice> stored(cache->data(job->url()));
    if (!stored)
        return false;
    QString error;
    const QImage image = decode(stored->readAll(), job->requestedSize(), &error);
    if (image.isNull()) {
        // A damaged copy is dropped and fetched again.
        qCDebug(lcUi) << "stored cover unreadable:" << error;
        cache->remove(job->url());
        return false;
    }
    job->deliver(image, QString());
    return true;
}

void CoverLoader::finished(QNetworkReply *reply, const std::shared_ptr<CoverJob> &job,
                           const QString &host, bool web)
{
    reply->deleteLater();
    // Pairs with tryAcquire() in startNext(): files took no slot, and a web slot goes back whether
    // the load worked, failed or was cancelled.
    if (web)
        net::HostSlots::instance().release(host);
    if (job->isCancelled()) {
        // already answered by cancel()
    } else if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcUi) << "cover load failed:" << reply->error();
        job->deliver({}, reply->errorString());
    } else {
        QString error;
        const QImage image = decode(reply->readAll(), job->requestedSize(), &error);
        job->deliver(image, image.isNull() ? error : QString());
    }
    startNext(host);
}

} // namespace pagora::ui
