#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace pagora::reader {

// One asynchronous decode of a page image. It runs on the global pool and always finishes
// (also when Qt Quick cancelled it), because the engine releases it only after finished().
class PageImageResponse : public QQuickImageResponse, public QRunnable
{
    Q_OBJECT

public:
    PageImageResponse(const QString &key, bool dark, const QSize &requestedSize);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }
    void run() override;

private:
    QString m_key;
    bool m_dark;
    QSize m_requestedSize;
    QImage m_image;
    QString m_error;
};

} // namespace pagora::reader
