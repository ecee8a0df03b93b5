#pragma once

#include "shell/Browser.h"

namespace pagora::shell {

// The desktop's own handler of web addresses. A page counts as opened when the desktop's opener
// (xdg-open) ends without an error: the system's plain open call reports success as soon as the
// opener has started, also on a machine where no browser is there to show the page.
class SystemBrowser : public Browser
{
public:
    // An opener still running after this long has handed the page to a browser that keeps it
    // waiting (some openers return only when the browser closes): the page counts as opened.
    static constexpr int kOpenerBoundMs = 5000;

    bool open(const QUrl &url) override;
    void openChecked(const QUrl &url, QObject *context, std::function<void(bool opened)> done) override;
};

} // namespace pagora::shell
