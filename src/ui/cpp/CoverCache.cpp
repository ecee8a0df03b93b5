#include "ui/cpp/CoverCache.h"

#include "ui/cpp/CoverImageProvider.h"

#include "net/ServiceContext.h"

#include <QQmlEngine>

namespace pagora::ui {

namespace {

// An address the service sends whole (a profile picture): only the web, never a file of this
// machine or one of the client's own resources.
bool webScheme(const QUrl &url)
{
    const QString s = url.scheme();
    return s == QLatin1String("https") || s == QLatin1String("http");
}

// The image base is the client's own setting; a local folder is fine there (tests, demo copies).
bool baseScheme(const QUrl &url)
{
    return webScheme(url) || url.scheme() == QLatin1String("file");
}

} // namespace

CoverCache::CoverCache(QObject *parent)
    : QObject(parent)
{
}

CoverCache *CoverCache::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    if (qmlEngine && !qmlEngine->imageProvider(QLatin1String(CoverImageProvider::kName))) {
        qmlEngine->addImageProvider(QLatin1String(CoverImageProvider::kName),
                                    new CoverImageProvider(CoverImageProvider::defaultCacheDirectory()));
    }
    return new CoverCache;
}

QString CoverCache::imageBase() const
{
    return m_imageBase.isEmpty() ? net::ServiceContext::instance().imageBase() : m_imageBase;
}

void CoverCache::setImageBase(const QString &base)
{
    if (base == imageBase())
        return;
    m_imageBase = base;
    emit imageBaseChanged();
}

QUrl CoverCache::resolve(const QString &imageBase, const QString &path)
{
    if (path.isEmpty())
        return {};
    // The path comes from the service: it may name a file under the base, nothing else.
    if (path.contains(QLatin1String("://")) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('#')))
        return {};
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    const auto segments = relative.split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment == QLatin1String("..") || segment == QLatin1String("."))
            return {};
    }
    QString base = imageBase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url = QUrl(base + QLatin1Char('/') + relative);
    if (!url.isValid() || !baseScheme(url))
        return {};
    return url;
}

QUrl CoverCache::source(const QString &path) const
{
    return sourceFrom(imageBase(), path);
}

QUrl CoverCache::sourceFrom(const QString &imageBase, const QString &path) const
{
    const QUrl address = resolve(imageBase, path);
    if (address.isEmpty())
        return {};
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(CoverImageProvider::kName), CoverImageProvider::encodeId(address)));
}

QUrl CoverCache::sourceForUrl(const QString &address) const
{
    const QUrl url(address.trimmed());
    if (address.trimmed().isEmpty() || !url.isValid() || !webScheme(url))
        return {};
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(CoverImageProvider::kName), CoverImageProvider::encodeId(url)));
}

} // namespace pagora::ui
