/*
 * Delivers delayed and repeating callbacks through one QTimer per request, kept in a hash under a
 * growing id. singleShot and periodic both end in start; a fired one-shot, a destroyed context and
 * a caller's wish to stop all end in cancel.
 */
#include "shell/Timers.h"

#include <QDateTime>
#include <QTimer>

namespace pagora::shell {

namespace {
Timers *g_installed = nullptr;
}

Timers::Timers() = default;

Timers::~Timers()
{
    qDeleteAll(m_timers);
}

Timers *Timers::instance()
{
    if (g_installed)
        return g_installed;
    static Timers real;
    return &real;
}

void Timers::setInstance(Timers *timers)
{
    g_installed = timers;
}

int Timers::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    return start(ms, false, context, std::move(fn));
}

int Timers::periodic(int intervalMs, QObject *context, std::function<void()> fn)
{
    return start(intervalMs, true, context, std::move(fn));
}

int Timers::start(int ms, bool repeat, QObject *context, std::function<void()> fn)
{
    const int id = m_nextId++;
    auto *timer = new QTimer(&m_owner);
    timer->setSingleShot(!repeat);
    timer->setTimerType(Qt::PreciseTimer);
    m_timers.insert(id, timer);
    QPointer<QObject> guard(context);
    // A null QPointer alone cannot tell "no context given" from "context destroyed", so this flag
    // keeps the two apart.
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id, repeat, guard, hasContext, fn] {
        // Dropping the id first means fn already sees it as finished. deleteLater keeps this
        // running lambda alive until control is back in the event loop.
        if (!repeat)
            cancel(id);
        if (hasContext && !guard)
            return;
        fn();
    });
    if (context)
        QObject::connect(context, &QObject::destroyed, &m_owner, [this, id] { cancel(id); });
    timer->start(qMax(0, ms));
    return id;
}

void Timers::cancel(int id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

qint64 Timers::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace pagora::shell
