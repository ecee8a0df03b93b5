#pragma once

#include <QString>
#include <QtGlobal>

namespace pagora::store {

// Time stamps as the service writes them: milliseconds since the epoch for library records,
// ISO 8601 text (UTC) for everything else.
class TimeText
{
public:
    static qint64 nowMs();
    static QString iso(qint64 ms);
    static QString nowIso() { return iso(nowMs()); }
    static constexpr qint64 dayMs = 24LL * 3600 * 1000;
};

} // namespace pagora::store
