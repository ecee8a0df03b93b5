#include "shell/VirtualTimers.h"

#include <QTest>

using pagora::shell::Timers;
using pagora::shell::VirtualTimers;

class TimersTest : public QObject
{
    Q_OBJECT

private slots:
    // 99 ms is one short of the first due time, and 1 more reaches exactly 100, which must fire.
    // Equal due times keep the order in which they were scheduled, so "a" comes before "b".
    void firesInTimeOrder()
    {
        VirtualTimers timers;
        QStringList fired;
        timers.singleShot(300, nullptr, [&] { fired << "c"; });
        timers.singleShot(100, nullptr, [&] { fired << "a"; });
        timers.singleShot(100, nullptr, [&] { fired << "b"; });
        timers.advance(99);
        QVERIFY(fired.isEmpty());
        timers.advance(1);
        QCOMPARE(fired, QStringList({"a", "b"}));
        timers.advance(1000);
        QCOMPARE(fired, QStringList({"a", "b", "c"}));
    }

    // The clock shows the due time during a callback, not the end of the advance. The inner timer
    // is set at 100 for 50 more, so it is due at 150, after the one at 120 but still within the
    // same advance(200).
    void firesCallbacksScheduledByCallbacks()
    {
        VirtualTimers timers;
        const qint64 start = timers.nowMs();
        QList<qint64> at;
        timers.singleShot(100, nullptr, [&] {
            at << timers.nowMs() - start;
            timers.singleShot(50, nullptr, [&] { at << timers.nowMs() - start; });
        });
        timers.singleShot(120, nullptr, [&] { at << timers.nowMs() - start; });
        timers.advance(200);
        QCOMPARE(at, QList<qint64>({100, 120, 150}));
        QCOMPARE(timers.nowMs() - start, 200);
    }

    // Deleting the context object has the same effect as a cancel: the callback doesn't run and no
    // pending entry is left behind.
    void cancelAndDeadContext()
    {
        VirtualTimers timers;
        int count = 0;
        const int id = timers.singleShot(10, nullptr, [&] { ++count; });
        timers.cancel(id);
        auto *context = new QObject;
        timers.singleShot(10, context, [&] { ++count; });
        delete context;
        timers.advance(20);
        QCOMPARE(count, 0);
        QCOMPARE(timers.pendingCount(), 0);
    }

    void periodicTicksUntilCancelled()
    {
        VirtualTimers timers;
        int ticks = 0;
        int id = 0;
        // The callback needs the id that periodic returns, so id is captured by reference and
        // declared beforehand.
        id = timers.periodic(1000, nullptr, [&] {
            if (++ticks == 120)
                timers.cancel(id);
        });
        // This leaves room for 200 ticks, so stopping at 120 shows that a timer can cancel itself
        // from its own callback.
        timers.advance(200'000);
        QCOMPARE(ticks, 120);
    }

    void installedInstanceIsUsed()
    {
        VirtualTimers timers;
        Timers::setInstance(&timers);
        QCOMPARE(Timers::instance(), &timers);
        Timers::setInstance(nullptr);
        QVERIFY(Timers::instance() != &timers);
    }

    // Needs the real timers, which is why the test before it has to reset the instance.
    void realTimersFire()
    {
        bool fired = false;
        Timers::instance()->singleShot(5, this, [&] { fired = true; });
        QTRY_VERIFY(fired);
    }
};

QTEST_GUILESS_MAIN(TimersTest)
#include "tst_timers.moc"
