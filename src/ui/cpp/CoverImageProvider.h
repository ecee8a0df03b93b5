#pragma once

#include <QQuickAsyncImageProvider>
#include <QThread>

namespace pagora::ui {

class CoverLoader;

// "image://pgcover/<id>": network covers through a disk cache, decoded off the GUI thread.
// The id is the base64url form of the absolute address (see CoverCache::source).
class CoverImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *kName = "pgcover";

    explicit CoverImageProvider(const QString &cacheDirectory);
    ~CoverImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    static QString encodeId(const QUrl &address);
    static QUrl decodeId(const QString &id);
    // Folder of the disk cache: PAGORA_CACHE_DIR/covers when set, else the platform's cache.
    static QString defaultCacheDirectory();

private:
    QThread m_thread;
    CoverLoader *m_loader;
};

} // namespace pagora::ui
