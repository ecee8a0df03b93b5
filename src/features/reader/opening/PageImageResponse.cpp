/*
 * Answers one image request on a pool thread: a kept image is taken from the store, otherwise the
 * page's bytes are decoded and the result is kept for next time.
 */
#include "features/reader/opening/PageImageResponse.h"

#include "features/reader/opening/PageImageStore.h"

namespace pagora::reader {

PageImageResponse::PageImageResponse(const QString &key, bool dark, const QSize &requestedSize)
    : m_key(key), m_dark(dark), m_requestedSize(requestedSize)
{
    // The engine releases the response after finished(), so the pool must not delete it when run()
    // returns.
    setAutoDelete(false);
}

QQuickTextureFactory *PageImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void PageImageResponse::run()
{
    PageImageStore &store = PageImageStore::instance();
    // PageImages::prepare builds the same "#dark" key; with another suffix its images would not be
    // found.
    const QString cacheKey = m_dark ? m_key + QStringLiteral("#dark") : m_key;
    if (!store.image(cacheKey, m_requestedSize, &m_image)) {
        const QByteArray bytes = store.bytes(m_key);
        if (!bytes.isEmpty())
            m_image = PageImageStore::decode(bytes, m_requestedSize, m_dark);
        if (m_image.isNull())
            m_error = bytes.isEmpty() ? QStringLiteral("page image not in hand") : QStringLiteral("page image unreadable");
        else
            store.putImage(cacheKey, m_requestedSize, m_image);
    }
    emit finished();
}

} // namespace pagora::reader
