/*
 * Hands URLs to the desktop's handler and gives callers one shared, replaceable browser object.
 */
#include "shell/Browser.h"

#include "shell/SystemBrowser.h"

#include <QDesktopServices>
#include <QMetaObject>
#include <QObject>

namespace pagora::shell {

namespace {
Browser *g_installed = nullptr;
}

bool Browser::open(const QUrl &url)
{
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

// The URL is opened before this returns; only `done` is queued, on the thread of `context`, and it
// never runs if `context` is destroyed first.
void Browser::openChecked(const QUrl &url, QObject *context, std::function<void(bool opened)> done)
{
    const bool opened = open(url);
    // Later, as the system's answer would come: callers may still be setting up.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), opened] { done(opened); }, Qt::QueuedConnection);
}

Browser *Browser::instance()
{
    static SystemBrowser system;
    return g_installed ? g_installed : &system;
}

void Browser::setInstance(Browser *browser)
{
    // Not owned, so it must outlive its use here; null brings back the static SystemBrowser.
    g_installed = browser;
}

} // namespace pagora::shell
