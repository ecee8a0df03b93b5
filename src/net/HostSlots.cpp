/*
 * Counts the connections in use per host key under one mutex. A caller refused by tryAcquire() is
 * not queued here: release() wakes the subscribers, and each must try again, as another may take
 * the slot first.
 */
#include "net/HostSlots.h"

#include <QList>
#include <QMutexLocker>

namespace pagora::net {

HostSlots &HostSlots::instance()
{
    static HostSlots shared;
    return shared;
}

QString HostSlots::keyOf(const QUrl &url)
{
    // The port is always spelled out, so an https address with ":443" and one without it share a
    // count.
    return url.scheme() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

bool HostSlots::tryAcquire(const QString &host)
{
    QMutexLocker lock(&m_mutex);
    int &used = m_used[host];
    if (used >= kMaxPerHost)
        return false;
    ++used;
    return true;
}

void HostSlots::release(const QString &host)
{
    QList<Waiter> waiters;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_used.find(host);
        // A release with no slot held is ignored, so a count never drops below zero.
        if (it == m_used.end() || *it <= 0)
            return;
        if (--*it == 0)
            m_used.erase(it);
        for (auto w = m_waiters.begin(); w != m_waiters.end();) {
            if (!w->context) {
                w = m_waiters.erase(w);
                continue;
            }
            waiters.append(*w);
            ++w;
        }
    }
    // The lock is already gone, and each wake is queued, so it can call tryAcquire() without
    // deadlock. Subscribers hear of every host and filter by the argument.
    for (const Waiter &waiter : waiters) {
        const auto wake = waiter.wake;
        QMetaObject::invokeMethod(waiter.context, [wake, host] { wake(host); }, Qt::QueuedConnection);
    }
}

int HostSlots::inUse(const QString &host) const
{
    QMutexLocker lock(&m_mutex);
    return m_used.value(host);
}

int HostSlots::subscribe(QObject *context, std::function<void(const QString &)> wake)
{
    QMutexLocker lock(&m_mutex);
    const int id = m_nextId++;
    m_waiters.insert(id, Waiter{context, std::move(wake)});
    return id;
}

void HostSlots::unsubscribe(int id)
{
    QMutexLocker lock(&m_mutex);
    m_waiters.remove(id);
}

} // namespace pagora::net
