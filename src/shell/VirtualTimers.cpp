/*
 * Keeps callbacks in a plain list with absolute due times and fires them only from advance, on the
 * caller's stack. singleShot and periodic both store an entry through add; no QTimer or event loop
 * is involved.
 */
#include "shell/VirtualTimers.h"

namespace pagora::shell {

VirtualTimers::VirtualTimers(qint64 startMs)
    : m_now(startMs)
{
}

int VirtualTimers::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    return add(ms, 0, context, std::move(fn));
}

int VirtualTimers::periodic(int intervalMs, QObject *context, std::function<void()> fn)
{
    // A zero interval would fire forever within one advance().
    return add(intervalMs, qMax(1, intervalMs), context, std::move(fn));
}

int VirtualTimers::add(int ms, int intervalMs, QObject *context, std::function<void()> fn)
{
    const int id = m_nextId++;
    // The due time is absolute: at clock 1000 a delay of 50 is stored as 1050, and a negative
    // delay as 1000.
    m_entries.append(Entry{id, m_now + qMax(0, ms), m_order++, intervalMs, context != nullptr,
                           QPointer<QObject>(context), std::move(fn)});
    return id;
}

void VirtualTimers::cancel(int id)
{
    m_entries.removeIf([id](const Entry &e) { return e.id == id; });
}

qint64 VirtualTimers::nowMs() const
{
    return m_now;
}

void VirtualTimers::setNowMs(qint64 nowMs)
{
    m_now = nowMs;
}

int VirtualTimers::pendingCount() const
{
    return int(m_entries.size());
}

void VirtualTimers::advance(int ms)
{
    const qint64 target = m_now + qMax(0, ms);
    // The list is searched again after each callback, since callbacks may add or cancel entries.
    // With a period of 100, advance(250) fires at +100 and +200 and leaves the next at +300.
    for (;;) {
        qsizetype next = -1;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const Entry &e = m_entries.at(i);
            if (e.dueMs > target)
                continue;
            if (next < 0 || e.dueMs < m_entries.at(next).dueMs
                || (e.dueMs == m_entries.at(next).dueMs && e.order < m_entries.at(next).order))
                next = i;
        }
        if (next < 0)
            break;
        // A copy, because fn may change the list while it runs.
        Entry fired = m_entries.at(next);
        m_now = fired.dueMs;
        if (fired.intervalMs > 0) {
            // Rescheduled before fn runs, so a callback that cancels its own id removes the next
            // tick too.
            Entry &again = m_entries[next];
            again.dueMs += fired.intervalMs;
            again.order = m_order++;
        } else {
            m_entries.removeAt(next);
        }
        if (fired.hasContext && !fired.context) {
            cancel(fired.id);
            continue;
        }
        fired.fn();
    }
    m_now = target;
}

} // namespace pagora::shell
