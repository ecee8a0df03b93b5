#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace pagora::shell {

// The system's web browser, outside the client. Everything that opens a page goes through this,
// so tests can put a recorder in its place.
class Browser
{
public:
    virtual ~Browser() = default;

    // Asks the system to open the page; false when it could not even be asked. True does not
    // mean that a page opened: use openChecked() where the user must be told otherwise.
    virtual bool open(const QUrl &url);

    // Opens the page and then calls `done` on `context`'s thread (never before returning) with
    // whether the system reports that it opened it. Nothing is called once `context` is gone.
    virtual void openChecked(const QUrl &url, QObject *context, std::function<void(bool opened)> done);

    // The browser in use: the system's unless a test installed another (not owned).
    static Browser *instance();
    // nullptr restores the system's browser.
    static void setInstance(Browser *browser);
};

} // namespace pagora::shell
