/*
 * Writes each event to the log, keeps it in a list of the latest 64, then delivers it to one
 * receiver. All calls share one process-wide state with no lock, so they must not overlap between
 * threads.
 */
#include "features/reader/ReaderEvents.h"

#include "shell/AnalyticsService.h"

#include <QLoggingCategory>

namespace pagora::reader {

Q_LOGGING_CATEGORY(lcAnalytics, "pagora.analytics")

namespace {
struct State
{
    ReaderEvents::Sink sink;
    QList<QPair<QString, QVariantMap>> recorded;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State &state()
{
    static State s;
    return s;
}
} // namespace

void ReaderEvents::logScreens(const QString &name, const QVariantMap &parameters)
{
    qCInfo(lcAnalytics) << name << parameters;
    State &s = state();
    s.recorded.append({name, parameters});
    while (s.recorded.size() > 64)
        s.recorded.removeFirst();
    // A sink replaces the analytics service; setting an empty one brings the service back.
    if (s.sink)
        s.sink(name, parameters);
    else
        shell::AnalyticsService::instance()->logScreens(name, parameters);
}

void ReaderEvents::setSink(Sink sink)
{
    state().sink = std::move(sink);
}

QList<QPair<QString, QVariantMap>> ReaderEvents::recorded()
{
    return state().recorded;
}

void ReaderEvents::clearRecorded()
{
    state().recorded.clear();
}

// Hours are neither padded nor wrapped at 24: 3725042 ms gives "1:02:05.042000".
QString ReaderEvents::durationText(qint64 milliseconds)
{
    // A clock set back can make the span negative, which would put minus signs in the fields.
    if (milliseconds < 0)
        milliseconds = 0;
    const qint64 hours = milliseconds / 3600000;
    const qint64 minutes = (milliseconds / 60000) % 60;
    const qint64 seconds = (milliseconds / 1000) % 60;
    const qint64 micros = (milliseconds % 1000) * 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

} // namespace pagora::reader
