#pragma once

#include "shell/EventLog.h"

#include <QString>

class QQmlEngine;

namespace pagora::shell {

// The client's error hooks. Each error is printed on the console and appended to the crash log
// ("crash.log" in the data folder) with its time and, where there is one, its stack:
//  - errors reported by the user-interface toolkit (QML errors of the engine, critical messages);
//  - errors nothing else caught (an exception that reaches the end of the process).
class CrashReporter
{
public:
    static CrashReporter *instance();

    void setFolder(const QString &folder) { m_log.setFolder(folder); }
    QString filePath() const { return m_log.filePath(); }

    // Installs the message handler (critical and fatal messages are recorded; every message
    // still reaches the handler that was there before) and the handler of uncaught exceptions.
    void installHooks();
    // The engine's QML errors are toolkit errors.
    void watchEngine(QQmlEngine *engine);

    // A toolkit error: a console line and a crash-log entry; the process goes on.
    void recordError(const QString &description);
    // An error nothing caught: console line with the stack, crash-log entry written at once.
    void recordUncaught(const QString &description, const QString &stack);

    QFuture<void> flush() { return m_log.flush(); }

private:
    CrashReporter();
    QString entry(const QString &kind, const QString &description, const QString &stack) const;

    EventLog m_log;
    bool m_installed = false;
};

} // namespace pagora::shell
