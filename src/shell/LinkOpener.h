#pragma once

#include <QFuture>
#include <QList>
#include <QUrl>

namespace pagora::shell {

// Opens the first of a list of links that something on this desktop can take: an application
// link only when a program is registered for its scheme (SchemeHandlers), then through the
// Browser's checked hand-off, whose failure (the opener's own answer) moves on to the next link too.
class LinkOpener
{
public:
    // true once one was opened; false when none could be.
    static QFuture<bool> openFirst(const QList<QUrl> &links);
};

} // namespace pagora::shell
