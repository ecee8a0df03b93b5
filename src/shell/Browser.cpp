/*
 * Opens pages through a replaceable instance: callers ask instance() each time, so a browser
 * installed by setInstance takes effect at the next call.
 */
#include "shell/Browser.h"

#include <QDesktopServices>

namespace pagora::shell {

namespace {
Browser *g_installed = nullptr;
}

bool Browser::open(const QUrl &url)
{
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

Browser *Browser::instance()
{
    static Browser system;
    return g_installed ? g_installed : &system;
}

void Browser::setInstance(Browser *browser)
{
    g_installed = browser;
}

} // namespace pagora::shell
