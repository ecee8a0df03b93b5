/*
 * Decides by text alone, without resolving anything, whether a Host header names this machine; one
 * without a port is refused.
 */
#include "lib/LoopbackHost.h"

#include <QRegularExpression>

namespace pagora::store {

bool LoopbackHost::matches(const QString &hostHeader)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}|localhost|\\[::1\\]):\\d{1,5}$"));
    return !hostHeader.isEmpty() && hostHeader.size() < 100 && pattern.match(hostHeader).hasMatch();
}

} // namespace pagora::store
