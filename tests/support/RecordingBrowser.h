#pragma once

// Stands in for the system browser in the tests: keeps every page it was asked to open, and
// reports each as opened.

#include "shell/Browser.h"

#include <QList>
#include <QUrl>

namespace pagora::test {

class RecordingBrowser : public shell::Browser
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace pagora::test
