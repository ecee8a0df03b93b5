#pragma once

#include "net/HostSlots.h"
#include "net/OutgoingRequest.h"
#include "net/RawReply.h"

#include <QFuture>
#include <QHash>
#include <QObject>

#include <deque>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
template <typename T> class QPromise;

namespace pagora::net {

// The request layer's wire: a single QNetworkAccessManager living on the GUI thread. Requests in
// flight per host are capped for the whole process (HostSlots, shared with the cover loader); the
// rest wait in a queue, first come first served.
class HttpTransport : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxPerHost = HostSlots::kMaxPerHost;

    static HttpTransport *instance();

    // Safe to call from any thread; the work happens on the transport's (GUI) thread.
    QFuture<RawReply> send(OutgoingRequest request);

    QNetworkAccessManager *manager() const { return m_manager; }

    // Observability for tests and diagnostics.
    int inFlight(const QUrl &url) const;
    int queued(const QUrl &url) const;
    int peakInFlight() const { return m_peak; }
    void resetPeak() { m_peak = 0; }

signals:
    // A request came back either with an answer from its host (`answered`: a status line
    // arrived, whatever the status) or without reaching it (refused, unreachable, timed out, no
    // name). `sequence` numbers requests in the order they were sent. Cancelled requests and
    // other errors say nothing about the connection and are not reported.
    void reachability(quint64 sequence, const QUrl &url, bool answered);

private:
    explicit HttpTransport(QObject *parent = nullptr);

    struct Pending
    {
        OutgoingRequest request;
        std::shared_ptr<QPromise<RawReply>> promise;
        quint64 id = 0;
        int cancelSubscription = 0;
    };

    static QString hostKey(const QUrl &url);
    void enqueue(Pending pending);
    void pump(const QString &host);
    void start(Pending pending);
    void complete(Pending &pending, RawReply reply);
    void dropQueued(const QString &host, quint64 id);

    QNetworkAccessManager *m_manager = nullptr;
    QHash<QString, std::deque<Pending>> m_queues;
    QHash<QString, int> m_active;
    quint64 m_nextId = 1;
    int m_peak = 0;
};

} // namespace pagora::net
