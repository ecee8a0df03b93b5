#pragma once

#include "net/BodyFileState.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>

namespace pagora::net {

// Takes an answer's body into a file as it arrives, so a large download (a book's archive) never
// sits whole in memory. Pieces are written in order on the worker pool, never on the GUI thread;
// while more than kMostPending bytes wait to be written the transport stops reading, so the
// socket, not the memory, holds what the disk has not taken yet. The file is written under
// path + ".part" and gets its name only when complete, so a file found under the name is whole.
class BodyFile : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMostPending = qint64(4) * 1024 * 1024;

    // maxBytes <= 0: no cap.
    BodyFile(const QString &path, qint64 maxBytes, QObject *parent = nullptr);

    // Queues the next piece. false when the body went past its cap (the piece is not written).
    bool append(const QByteArray &piece);
    // Enough is waiting to be written: stop reading until drained().
    bool full() const { return m_pending >= kMostPending; }
    qint64 received() const { return m_received; }

    // After the last piece: closes the file and gives it its name when `keep` and every byte
    // landed; otherwise removes it. The state the body ended in.
    QFuture<BodyFileState> finish(bool keep);

signals:
    // A piece was written: there may be room to read again.
    void drained();

private:
    struct Sink;
    std::shared_ptr<Sink> m_sink;
    QFuture<void> m_tail;
    qint64 m_pending = 0;
    qint64 m_received = 0;
    qint64 m_maxBytes = 0;
    bool m_overCap = false;
};

} // namespace pagora::net
