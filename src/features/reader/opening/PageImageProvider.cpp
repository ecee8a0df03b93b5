/*
 * Splits an image id into page key and dark flag and queues a response for it on the decode pool.
 */
#include "features/reader/opening/PageImageProvider.h"

#include "features/reader/opening/PageDecodePool.h"
#include "features/reader/opening/PageImageResponse.h"

namespace pagora::reader {

QQuickImageResponse *PageImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    QString key = id;
    bool dark = false;
    const qsizetype query = key.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        // Flags are compared whole: "abc-4-900?dark" gives the key "abc-4-900" and dark, while
        // "?darker" stays light.
        dark = key.mid(query + 1).split(QLatin1Char('&')).contains(QStringLiteral("dark"));
        key.truncate(query);
    }
    auto *response = new PageImageResponse(key, dark, requestedSize);
    PageDecodePool::instance()->start(response);
    return response;
}

} // namespace pagora::reader
