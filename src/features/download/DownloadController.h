#pragma once

#include "shell/PageImageFetcher.h"

#include <QString>

namespace pagora::download {

// Fetches single page images while reading and hands them to the page that asked (the reader
// stores them). Registered once at start-up as the application's PageImageFetcher.
class DownloadController : public pagora::shell::PageImageFetcher
{
    Q_OBJECT

public:
    // A page image that has not arrived within this time marks the page failed.
    static constexpr int kPageTimeoutMs = 20000;

    explicit DownloadController(QObject *parent = nullptr);

    void onInit() override;

    void startDownload(int page, const QString &url, const shell::PageImageSink &sink) override;

    // The book token inside an image address: the part after "books/" up to the next "/".
    static QString bookTokenFromUrl(const QString &url);
    // An answer body usable as a page image (a WebP or JPEG file).
    static bool isUsableImage(int status, const QByteArray &body);
};

} // namespace pagora::download
