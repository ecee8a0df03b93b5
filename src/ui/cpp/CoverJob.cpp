/*
 * Holds one cover request and hands its result to the response at most once.
 */
#include "ui/cpp/CoverJob.h"

#include "ui/cpp/CoverResponse.h"

namespace pagora::ui {

CoverJob::CoverJob(QUrl url, QSize requestedSize, CoverResponse *response)
    : m_url(std::move(url))
    , m_requestedSize(requestedSize)
    , m_response(response)
{
}

void CoverJob::deliver(const QImage &image, const QString &error)
{
    // The loader and a cancel can race here; only the first to lock finds the pointer set.
    QMutexLocker lock(&m_mutex);
    if (!m_response)
        return;
    CoverResponse *response = m_response;
    m_response = nullptr;
    response->finish(image, error);
}

} // namespace pagora::ui
