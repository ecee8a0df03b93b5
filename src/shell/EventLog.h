#pragma once

#include <QFuture>
#include <QString>
#include <QThreadPool>

namespace pagora::shell {

// An append-only text file in the data folder (the analytics events, the crash log). Lines are
// written in the order given, one after another on a writer thread of its own, so a caller on
// the GUI thread never waits for the disk.
class EventLog
{
public:
    explicit EventLog(QString fileName);
    ~EventLog();

    // The folder the file lives in ("" keeps lines in memory only, e.g. before start-up).
    void setFolder(const QString &folder);
    QString filePath() const;

    // Appends the line (a line break is added); finishes with true once it is on disk.
    QFuture<bool> append(const QString &line);
    // Synchronous append, for the last words of a process that is about to end.
    bool appendNow(const QString &line);
    // Finishes when every line appended so far is written.
    QFuture<void> flush();

private:
    QString m_fileName;
    QString m_folder;
    QThreadPool m_writer;
};

} // namespace pagora::shell
