#pragma once

// Waiting in the controller tests, where the clock is virtual but sockets and the worker pool are
// real.

#include "shell/VirtualTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace pagora::test {

// Lets real I/O run and moves virtual time in 10 ms steps until the condition holds or the
// virtual budget is spent (or a minute of real time, as a last guard).
inline bool waitInVirtualTime(shell::VirtualTimers &timers, const std::function<bool()> &condition,
                              int virtualBudgetMs)
{
    QElapsedTimer wall;
    wall.start();
    int spent = 0;
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (condition())
            return true;
        if (spent >= virtualBudgetMs || wall.elapsed() > 60000)
            return false;
        QTest::qWait(2);
        timers.advance(10);
        spent += 10;
    }
    return true;
}

// Runs events until the condition holds, with the virtual clock standing still (real I/O only).
inline bool waitForRealIo(const std::function<bool()> &condition, int wallMs)
{
    QElapsedTimer wall;
    wall.start();
    while (!condition()) {
        if (wall.elapsed() > wallMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(2);
    }
    return true;
}

} // namespace pagora::test
