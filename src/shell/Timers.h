#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;

namespace pagora::shell {

// The one clock of the client. Every delay, debounce, countdown and periodic tick asks this
// service, so tests can swap in VirtualTimers and run minutes of waiting in microseconds.
// Callbacks run on the GUI thread and are skipped when their context object is gone.
class Timers
{
public:
    Timers();
    virtual ~Timers();
    Timers(const Timers &) = delete;
    Timers &operator=(const Timers &) = delete;

    // The process-wide service (real time unless a test installed another one).
    static Timers *instance();
    // Installs the service used by instance(); nullptr restores the real one. Not owned.
    static void setInstance(Timers *timers);

    // Runs fn once after ms milliseconds; a null context means "always run". Returns an id > 0.
    virtual int singleShot(int ms, QObject *context, std::function<void()> fn);
    // Runs fn every intervalMs milliseconds until cancelled or the context goes away.
    virtual int periodic(int intervalMs, QObject *context, std::function<void()> fn);
    // Forgets a pending callback; unknown or finished ids are ignored.
    virtual void cancel(int id);
    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const;

private:
    int start(int ms, bool repeat, QObject *context, std::function<void()> fn);

    QObject m_owner;
    QHash<int, QTimer *> m_timers;
    int m_nextId = 1;
};

} // namespace pagora::shell
