#pragma once

#include "shell/Timers.h"

#include <QList>

namespace pagora::shell {

// Timers driven by the test: nothing fires until advance() moves the clock. Callbacks fire in
// time order (ties in the order they were scheduled), including ones scheduled by callbacks
// while advancing.
class VirtualTimers : public Timers
{
public:
    // Starts the clock at startMs (a fixed, arbitrary date by default, so runs are repeatable).
    explicit VirtualTimers(qint64 startMs = 1'700'000'000'000);

    int singleShot(int ms, QObject *context, std::function<void()> fn) override;
    int periodic(int intervalMs, QObject *context, std::function<void()> fn) override;
    void cancel(int id) override;
    qint64 nowMs() const override;

    // Moves the clock forward by ms, firing every callback that falls due on the way.
    void advance(int ms);
    // Callbacks still waiting.
    int pendingCount() const;
    // Sets the clock (for date-dependent logic); does not fire anything.
    void setNowMs(qint64 nowMs);

private:
    struct Entry
    {
        int id;
        qint64 dueMs;
        quint64 order;
        int intervalMs; // 0 for one-shot
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
    };

    int add(int ms, int intervalMs, QObject *context, std::function<void()> fn);

    QList<Entry> m_entries;
    qint64 m_now;
    quint64 m_order = 0;
    int m_nextId = 1;
};

} // namespace pagora::shell
