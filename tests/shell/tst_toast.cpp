/*
 * Checks when a toast is shown, dropped and hidden, using virtual time. Tools::showDialog hands
 * the text to the one shared ToastModel and returns false if a message is still showing. The
 * virtual timers are installed for the whole class, so nothing hides unless a test advances the
 * clock.
 */
#include "shell/ToastModel.h"
#include "shell/Tools.h"
#include "shell/VirtualTimers.h"

#include <QSignalSpy>
#include <QTest>

using namespace pagora::shell;

class ToastTest : public QObject
{
    Q_OBJECT

    VirtualTimers timers;

private slots:
    void initTestCase() { Timers::setInstance(&timers); }
    void cleanupTestCase() { Timers::setInstance(nullptr); }
    // Lets a toast left over from one test run out. Without this the next test's first message
    // would be dropped.
    void cleanup() { timers.advance(10'000); }

    // The show time is 1000 + 1499 + 1 = 2500 ms from the first message. The dropped message at
    // 1000 neither changes the text nor extends the time.
    void secondMessageWithinShowTimeIsDropped()
    {
        ToastModel *toast = ToastModel::instance();
        QVERIFY(Tools::showDialog(QStringList{"first"}));
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), QString("first "));
        timers.advance(1000);
        QVERIFY(!Tools::showDialog(QStringList{"second"}));
        QCOMPARE(toast->text(), QString("first "));
        timers.advance(1499);
        QVERIFY(toast->isVisible());
        timers.advance(1);
        QVERIFY(!toast->isVisible());
    }

    void messageAfterShowTimeIsShown()
    {
        ToastModel *toast = ToastModel::instance();
        QVERIFY(Tools::showDialog(QStringList{"first"}));
        // Past the 2500 ms show time, so the next message is accepted.
        timers.advance(3000);
        QVERIFY(Tools::showDialog(QStringList{"second", "line"}, QColor("#123456")));
        QCOMPARE(toast->text(), QString("second line "));
        QCOMPARE(toast->backgroundColor(), QColor("#123456"));
    }

    // Every part is followed by a blank, the last one too, and a single value is treated like a
    // list of one.
    void errorTextJoinsWithTrailingBlank()
    {
        QCOMPARE(Tools::errorText(QStringList{"a", "b"}), QString("a b "));
        QCOMPARE(Tools().errorText(QVariant("x")), QString("x "));
    }
};

QTEST_GUILESS_MAIN(ToastTest)
#include "tst_toast.moc"
