#include "shell/LinkOpener.h"

#include "core/LastingContext.h"
#include "shell/Browser.h"
#include "shell/SchemeHandlers.h"

#include <QPromise>

#include <memory>

namespace pagora::shell {

namespace {

void tryFrom(const QList<QUrl> &links, qsizetype at, const std::shared_ptr<QPromise<bool>> &promise)
{
    if (at >= links.size()) {
        promise->addResult(false);
        promise->finish();
        return;
    }
    const QUrl link = links.at(at);
    SchemeHandlers::instance()->hasHandler(link.scheme()).then(core::lastingContext(), [links, at, promise, link](bool handled) {
        if (!handled) {
            tryFrom(links, at + 1, promise);
            return;
        }
        // The system's plain open call says yes as soon as its opener has started, also where
        // nothing then shows the page: the opener's own answer decides.
        Browser::instance()->openChecked(link, core::lastingContext(), [links, at, promise](bool opened) {
            if (!opened) {
                tryFrom(links, at + 1, promise);
                return;
            }
            promise->addResult(true);
            promise->finish();
        });
    });
}

} // namespace

QFuture<bool> LinkOpener::openFirst(const QList<QUrl> &links)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    tryFrom(links, 0, promise);
    return promise->future();
}

} // namespace pagora::shell
