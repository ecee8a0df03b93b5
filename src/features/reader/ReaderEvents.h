#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace pagora::reader {

// The reader's analytics events ("reader_screen", "reader_screen_out"). They go to the shell's
// analytics service, or to a sink installed in its place; every event is also logged under "pagora.analytics" and
// kept in a short in-memory list for diagnostics and tests.
class ReaderEvents
{
public:
    using Sink = std::function<void(const QString &name, const QVariantMap &parameters)>;

    static void logScreens(const QString &name, const QVariantMap &parameters = {});
    static void setSink(Sink sink);
    static QList<QPair<QString, QVariantMap>> recorded();
    static void clearRecorded();

    // A duration as hours:minutes:seconds.microseconds, e.g. "0:05:03.120000".
    static QString durationText(qint64 milliseconds);
};

} // namespace pagora::reader
