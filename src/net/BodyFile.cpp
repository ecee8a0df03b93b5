/*
 * Writes a body to disk through a chain of pool tasks, with m_tail as its latest link. The
 * constructor's task opens the file, each append() hangs a write on the tail, and finish() adds
 * the closing step, so it must come after the last piece. Tasks touch only the shared Sink; the
 * counters stay with the object.
 */
#include "net/BodyFile.h"

#include "core/WhenAlive.h"
#include "net/NetLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace pagora::net {

// Used only by the tasks of the chain, one after another.
struct BodyFile::Sink
{
    QString path;
    QFile file;
    // Once false it stays false, so later pieces are skipped after the first failure.
    bool ok = true;
};

BodyFile::BodyFile(const QString &path, qint64 maxBytes, QObject *parent)
    : QObject(parent), m_sink(std::make_shared<Sink>()), m_maxBytes(maxBytes)
{
    m_sink->path = path;
    m_tail = QtConcurrent::run([sink = m_sink] {
        sink->file.setFileName(sink->path + QStringLiteral(".part"));
        sink->ok = QDir().mkpath(QFileInfo(sink->path).absolutePath())
            && sink->file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!sink->ok)
            qCWarning(lcNet) << "an answer's file could not be opened:" << sink->file.errorString();
    });
}

bool BodyFile::append(const QByteArray &piece)
{
    if (m_overCap)
        return false;
    // Checked before counting: with a cap of 100 and 90 received, a piece of 10 fits, while one of
    // 11 is refused whole.
    if (m_maxBytes > 0 && m_received + piece.size() > m_maxBytes) {
        m_overCap = true;
        return false;
    }
    if (piece.isEmpty())
        return true;
    m_received += piece.size();
    m_pending += piece.size();
    const qint64 size = piece.size();
    QFuture<void> written = m_tail.then(QThreadPool::globalInstance(), [sink = m_sink, piece] {
        if (sink->ok && sink->file.write(piece) != piece.size()) {
            sink->ok = false;
            qCWarning(lcNet) << "an answer's file could not be written:" << sink->file.errorString();
        }
    });
    // The tail moves past the bookkeeping too. A failed write also lowers m_pending, otherwise a
    // reader waiting on full() would stall.
    m_tail = core::whenAlive(written, this, [this, size] {
        m_pending -= size;
        emit drained();
    });
    return true;
}

QFuture<BodyFileState> BodyFile::finish(bool keep)
{
    const bool overCap = m_overCap;
    return m_tail.then(QThreadPool::globalInstance(), [sink = m_sink, keep, overCap] {
        const QString part = sink->file.fileName();
        bool ok = sink->ok && sink->file.isOpen() && sink->file.flush();
        sink->file.close();
        // Checked after closing, since closing can fail as well.
        ok = ok && sink->file.error() == QFileDevice::NoError;
        if (keep && ok && !overCap) {
            // QFile::rename does not overwrite, so an earlier file must go first.
            QFile::remove(sink->path);
            if (QFile::rename(part, sink->path))
                return BodyFileState::written;
            ok = false;
        }
        QFile::remove(part);
        if (overCap)
            return BodyFileState::overCap;
        // A part dropped because `keep` was false is no write failure, hence none.
        return ok ? BodyFileState::none : BodyFileState::notWritten;
    });
}

} // namespace pagora::net
