/*
 * Carries one cover's image or error to the engine, with a mutex guarding both.
 */
#include "ui/cpp/CoverResponse.h"

#include "ui/cpp/CoverJob.h"

namespace pagora::ui {

CoverResponse::CoverResponse() = default;

void CoverResponse::finish(const QImage &image, const QString &error)
{
    {
        QMutexLocker lock(&m_mutex);
        m_image = image;
        m_error = error;
    }
    // Emitted after the lock is gone, since a directly connected slot may call textureFactory(),
    // which takes the same non-recursive mutex.
    emit finished();
}

QQuickTextureFactory *CoverResponse::textureFactory() const
{
    QMutexLocker lock(&m_mutex);
    if (m_image.isNull())
        return nullptr;
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString CoverResponse::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

void CoverResponse::cancel()
{
    // The engine still waits for finished() before it lets the response go.
    if (const auto job = m_job) {
        job->cancel();
        // Does nothing if the job has already answered.
        job->deliver({}, QStringLiteral("cancelled"));
    }
}

} // namespace pagora::ui
