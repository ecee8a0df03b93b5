#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

namespace pagora::net {

// The process-wide cap on connections per host: every HTTP connection this process opens (the
// request layer's and the cover loader's, each on its own thread) takes a slot here first, so
// together they never have more than kMaxPerHost open to one host. Thread-safe.
class HostSlots
{
public:
    static constexpr int kMaxPerHost = 5;

    static HostSlots &instance();

    // The same host as seen by every user of the slots: scheme, host and port.
    static QString keyOf(const QUrl &url);

    // Takes a slot for `host` when one is free.
    bool tryAcquire(const QString &host);
    // Gives a slot back; everyone waiting is told (queued, on its own thread) to try again.
    void release(const QString &host);
    int inUse(const QString &host) const;

    // `wake(host)` runs on `context`'s thread whenever a slot of `host` frees. Returns an id for
    // unsubscribe(); a gone context is dropped by itself.
    int subscribe(QObject *context, std::function<void(const QString &host)> wake);
    void unsubscribe(int id);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(const QString &)> wake;
    };

    mutable QMutex m_mutex;
    QHash<QString, int> m_used;
    QHash<int, Waiter> m_waiters;
    int m_nextId = 1;
};

} // namespace pagora::net
