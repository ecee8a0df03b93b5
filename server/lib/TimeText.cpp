/*
 * Reads wall-clock milliseconds and formats them as UTC text, 0 giving 1970-01-01T00:00:00.000Z.
 */
#include "lib/TimeText.h"

#include <QDateTime>

namespace pagora::store {

qint64 TimeText::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString TimeText::iso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace pagora::store
