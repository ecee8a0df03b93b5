#include "shell/EventLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

#include <memory>

namespace pagora::shell {

namespace {

bool write(const QString &path, const QString &line)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QByteArray bytes = line.toUtf8();
    // One event per line, whatever the text holds.
    bytes.replace('\n', "\\n").replace('\r', "\\r");
    bytes.append('\n');
    return file.write(bytes) == bytes.size();
}

} // namespace

EventLog::EventLog(QString fileName)
    : m_fileName(std::move(fileName))
{
    // One writer: lines land in the order they were appended.
    m_writer.setMaxThreadCount(1);
}

EventLog::~EventLog()
{
    m_writer.waitForDone();
}

void EventLog::setFolder(const QString &folder)
{
    m_folder = folder;
}

QString EventLog::filePath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_fileName);
}

QFuture<bool> EventLog::append(const QString &line)
{
    // A promise, not a pool task's own future: waiting on a pool task's future may run it at once
    // on the waiting thread, ahead of lines queued before it.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> written = promise->future();
    const QString path = filePath();
    m_writer.start([promise, path, line] {
        promise->addResult(write(path, line));
        promise->finish();
    });
    return written;
}

bool EventLog::appendNow(const QString &line)
{
    m_writer.waitForDone();
    return write(filePath(), line);
}

QFuture<void> EventLog::flush()
{
    // Runs after every line appended so far (one writer thread, first in, first out).
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    m_writer.start([promise] { promise->finish(); });
    return done;
}

} // namespace pagora::shell
