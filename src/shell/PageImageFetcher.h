#pragma once

#include "shell/Controller.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>

namespace pagora::shell {

// What a single-page image fetch reports to the page that asked for it. The reader fills it; the
// fetcher knows nothing of the reader's types. Every callback runs on the GUI thread, and none
// runs once `guard` is gone.
struct PageImageSink
{
    QPointer<QObject> guard;
    // Pages of the open book (an out-of-range page fails at once).
    int pagesCount = 0;
    // True when the page already has its image: the fetch is skipped and onAlreadyLoaded runs.
    std::function<bool()> hasImage;
    std::function<void()> onAlreadyLoaded;
    // The request is about to go out.
    std::function<void()> onStarted;
    // Out-of-range page or an address without a book token: failed before any request.
    std::function<void()> onRejected;
    // A usable image arrived for `bookToken`.
    std::function<void(const QByteArray &bytes, const QString &bookToken)> onImage;
    // No answer in time, or an answer that is not an image.
    std::function<void()> onFailed;
    // The transport failed (no connection, reset): the page's retry logic decides.
    std::function<void(const QString &error)> onTransportError;
};

// Fetches one page image while reading. Registered permanently at start-up under this type, so the
// reader reaches it through the registry without knowing the feature that implements it.
class PageImageFetcher : public Controller
{
    Q_OBJECT

public:
    using Controller::Controller;

    virtual void startDownload(int page, const QString &url, const PageImageSink &sink) = 0;
};

} // namespace pagora::shell
