#pragma once

#include "shell/EventLog.h"

#include <QString>
#include <QVariantMap>

namespace pagora::shell {

// Usage events of the client ("reader_screen", "reader_screen_out" with "time" and "bookToken").
// This build keeps them in a local event log ("events.log" in the data folder, one JSON object
// per line); on Windows and macOS nothing is recorded.
class AnalyticsService
{
public:
    static AnalyticsService *instance();

    // Where the log lives (the start-up sets the data folder).
    void setFolder(const QString &folder) { m_log.setFolder(folder); }
    QString filePath() const { return m_log.filePath(); }

    // Records the event unless the platform sends none. Returns whether it was recorded.
    bool logScreens(const QString &name, const QVariantMap &parameters = {});
    // Tests: wait until what was recorded is on disk.
    QFuture<void> flush() { return m_log.flush(); }

    // The platforms that record events.
    static bool recordsEvents();

private:
    AnalyticsService();

    EventLog m_log;
};

} // namespace pagora::shell
