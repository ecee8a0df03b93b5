#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QUrl>

#include <atomic>

namespace pagora::ui {

class CoverResponse;

// One cover request, shared between the engine's response object and the loader thread.
// The response pointer is cleared once it has been answered, so a late network reply or a
// cancel never touches a response that the engine may already have deleted.
class CoverJob
{
public:
    CoverJob(QUrl url, QSize requestedSize, CoverResponse *response);

    const QUrl &url() const { return m_url; }
    QSize requestedSize() const { return m_requestedSize; }
    bool isCancelled() const { return m_cancelled.load(); }
    void cancel() { m_cancelled.store(true); }

    // Answers the response once; later calls do nothing.
    void deliver(const QImage &image, const QString &error);

private:
    const QUrl m_url;
    const QSize m_requestedSize;
    QMutex m_mutex;
    CoverResponse *m_response;
    std::atomic_bool m_cancelled{false};
};

} // namespace pagora::ui
