/*
 * Links the page view to the image store: it files a page's bytes under a key and gives out the
 * address by which the provider finds them again. source leaves decoding to the provider's
 * request, while prepare starts it ahead on the same pool.
 */
#include "features/reader/opening/PageImages.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/PageImageProvider.h"
#include "features/reader/opening/PageDecodePool.h"
#include "features/reader/opening/PageImageStore.h"
#include "net/ServiceContext.h"

#include <QQmlEngine>
#include <QtConcurrent>

namespace pagora::reader {

PageImages *PageImages::create(QQmlEngine *engine, QJSEngine *)
{
    const QString id = QString::fromLatin1(PageImageProvider::kId);
    // The engine takes ownership of the provider; the check keeps one already installed under this
    // id in place.
    if (engine && !engine->imageProvider(id))
        engine->addImageProvider(id, new PageImageProvider);
    return new PageImages;
}

// Token "abc", page 4 and 51200 bytes give "abc-4-51200". The paper must not be null; both callers
// check that first.
QString PageImages::keyOf(const PaperController *paper)
{
    const QString token = paper->reader() ? paper->reader()->bookToken() : QString();
    // The byte count tells a replaced image from the one decoded before.
    return QStringLiteral("%1-%2-%3").arg(token.isEmpty() ? QStringLiteral("book") : token).arg(paper->page())
        .arg(paper->imageBytes().size());
}

QString PageImages::source(PaperController *paper, bool dark) const
{
    if (!paper || paper->imageBytes().isEmpty())
        return {};
    const QString key = keyOf(paper);
    PageImageStore &store = PageImageStore::instance();
    // Bytes already in the store are left in their place in its order. The dark flag goes only
    // into the address, so both modes share one entry of bytes.
    if (!store.hasBytes(key))
        store.putBytes(key, paper->imageBytes());
    return QStringLiteral("image://%1/%2%3")
        .arg(QString::fromLatin1(PageImageProvider::kId), key, dark ? QStringLiteral("?dark") : QString());
}

QString PageImages::previewSource(const QString &imagePath) const
{
    if (imagePath.isEmpty())
        return {};
    // The service names preview images by their path under its base address.
    return net::ServiceContext::instance().addressOf(imagePath);
}

void PageImages::prepare(PaperController *paper, const QSize &size, bool dark) const
{
    if (!paper || paper->imageBytes().isEmpty())
        return;
    const QString key = keyOf(paper);
    // The worker gets its own implicitly shared copy of the bytes and so does not touch the paper,
    // which belongs to the GUI thread.
    const QByteArray bytes = paper->imageBytes();
    PageImageStore::instance().putBytes(key, bytes);
    const QString cacheKey = dark ? key + QStringLiteral("#dark") : key;
    QImage kept;
    // Key and size must equal those of the later request: an image prepared at 800x1200 is no use
    // to one asking for 801x1200.
    if (PageImageStore::instance().image(cacheKey, size, &kept))
        return;
    // Nothing waits on this: the finished image lands in the store for the provider to find.
    (void)QtConcurrent::run(PageDecodePool::instance(), [bytes, size, dark, cacheKey] {
        const QImage image = PageImageStore::decode(bytes, size, dark);
        if (!image.isNull())
            PageImageStore::instance().putImage(cacheKey, size, image);
    });
}

} // namespace pagora::reader
