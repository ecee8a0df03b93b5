#pragma once

#include <QUrl>

namespace pagora::shell {

// The system's web browser, outside the client. Everything that opens a page goes through this,
// so tests can put a recorder in its place.
class Browser
{
public:
    virtual ~Browser() = default;

    // Opens the page; false when the system could not.
    virtual bool open(const QUrl &url);

    // The browser in use: the system's unless a test installed another (not owned).
    static Browser *instance();
    // nullptr restores the system's browser.
    static void setInstance(Browser *browser);
};

} // namespace pagora::shell
