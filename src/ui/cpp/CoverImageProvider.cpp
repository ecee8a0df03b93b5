/*
 * Serves covers to QML: the id is decoded into an address, bundled with a new response in a
 * CoverJob and posted to a CoverLoader on a private thread. The engine gets the response back
 * without waiting for the load; the job answers it, also when the address is refused. Encoding and
 * decoding share one base64 setting and have to stay in step.
 */
#include "ui/cpp/CoverImageProvider.h"

#include "ui/cpp/CoverJob.h"
#include "ui/cpp/CoverLoader.h"
#include "ui/cpp/CoverResponse.h"

#include <QStandardPaths>
#include <QUrl>

namespace pagora::ui {

namespace {

constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// What CoverCache hands out: web addresses, and files under a local image base.
bool allowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http")
        || scheme == QLatin1String("file");
}

} // namespace

CoverImageProvider::CoverImageProvider(const QString &cacheDirectory)
    : m_loader(new CoverLoader(cacheDirectory))
{
    m_thread.setObjectName(QStringLiteral("pagora-covers"));
    m_loader->moveToThread(&m_thread);
    // The loader has no parent, since moveToThread() refuses objects with one; this connection is
    // what frees it.
    QObject::connect(&m_thread, &QThread::finished, m_loader, &QObject::deleteLater);
    m_thread.start();
}

CoverImageProvider::~CoverImageProvider()
{
    // The thread has to stop before m_thread is destroyed, as destroying a running QThread aborts
    // the program.
    m_thread.quit();
    m_thread.wait();
}

QQuickImageResponse *CoverImageProvider::requestImageResponse(const QString &id,
                                                              const QSize &requestedSize)
{
    auto *response = new CoverResponse;
    const QUrl url = decodeId(id);
    auto job = std::make_shared<CoverJob>(url, requestedSize, response);
    response->setJob(job);
    if (!url.isValid() || !allowedScheme(url)) {
        job->deliver({}, QStringLiteral("unsupported cover address"));
        return response;
    }
    m_loader->post(job);
    return response;
}

QString CoverImageProvider::encodeId(const QUrl &address)
{
    return QString::fromLatin1(address.toEncoded().toBase64(kBase64));
}

QUrl CoverImageProvider::decodeId(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), kBase64);
    // Text that is not valid base64url gives an empty QUrl, which requestImageResponse() refuses
    // as invalid.
    if (!decoded)
        return {};
    return QUrl::fromEncoded(*decoded, QUrl::StrictMode);
}

QString CoverImageProvider::defaultCacheDirectory()
{
    const QByteArray custom = qgetenv("PAGORA_CACHE_DIR");
    if (!custom.isEmpty())
        return QString::fromLocal8Bit(custom) + QStringLiteral("/covers");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty result makes CoverLoader work without a disk cache.
    return base.isEmpty() ? QString() : base + QStringLiteral("/covers");
}

} // namespace pagora::ui
