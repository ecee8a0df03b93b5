#pragma once

#include <QQuickAsyncImageProvider>

namespace pagora::reader {

// "image://pagora-page/<key>[?dark]": a page image decoded on the worker pool from the bytes
// the reader handed to PageImageStore, so the GUI thread never decodes. Decoded images are kept
// for a few pages, so turning to a page decoded ahead costs only its upload.
class PageImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr const char *kId = "pagora-page";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

} // namespace pagora::reader
