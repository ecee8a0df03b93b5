/*
 * Finds a process's resident memory in its status file under /proc.
 */
#include "support/ResidentMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace pagora::test {

qint64 residentKb(qint64 pid)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   1234 kB" loses its six-character label and the padding, then splits at the
        // space to give 1234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace pagora::test
