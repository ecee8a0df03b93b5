#pragma once

#include <QImage>
#include <QMutex>
#include <QQuickImageResponse>

#include <memory>

namespace pagora::ui {

class CoverJob;

// The engine's handle on one cover load. Answered from the loader thread.
class CoverResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    CoverResponse();

    void setJob(std::shared_ptr<CoverJob> job) { m_job = std::move(job); }
    // Stores the result and emits finished(); called exactly once through CoverJob::deliver.
    void finish(const QImage &image, const QString &error);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;
    void cancel() override;

private:
    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
    std::shared_ptr<CoverJob> m_job;
};

} // namespace pagora::ui
