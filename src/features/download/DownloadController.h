#pragma once

#include "shell/Controller.h"

#include <QString>

namespace pagora::reader {
class ReaderController;
}

namespace pagora::download {

// Fetches single page images while reading; the page's PaperController stores them.
class DownloadController : public pagora::shell::Controller
{
    Q_OBJECT

public:
    // A page image that has not arrived within this time marks the page failed.
    static constexpr int kPageTimeoutMs = 20000;

    explicit DownloadController(QObject *parent = nullptr);

    void onInit() override;

    void startDownload(int page, const QString &url, reader::ReaderController *reader);

    // The book token inside an image address: the part after "books/" up to the next "/".
    static QString bookTokenFromUrl(const QString &url);
    // An answer body usable as a page image (a WebP or JPEG file).
    static bool isUsableImage(int status, const QByteArray &body);
};

} // namespace pagora::download
