/*
 * Opens payment return links through AppLinks and passes a link from a second SingleInstance to
 * the one already listening. A matching link pushes the payment status screen onto the shared
 * Navigator after a delay, so the tests advance virtual time and then look at the stack. The
 * hand-over tests put a SingleInstance pair in front of that path and need the real event loop for
 * the message to arrive.
 */
#include "shell/AppLinks.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/SingleInstance.h"
#include "shell/VirtualTimers.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace pagora::shell;

class AppLinksTest : public QObject
{
    Q_OBJECT

    VirtualTimers timers;
    const QUrl statusScreen{"qrc:/screens/PaymentStatusScreen.qml"};

private slots:
    void initTestCase()
    {
        // From here the delay of a link passes only through timers.advance(), so no test waits for
        // it in real time.
        Timers::setInstance(&timers);
        Navigator::instance()->setRoutes({{"/", QUrl("qrc:/screens/Splash.qml"), {}},
                                          {"/Home", QUrl("qrc:/screens/Home.qml"), {}}});
    }
    // The timers are a member of this object, so the global pointer is reset before they are
    // destroyed.
    void cleanupTestCase() { Timers::setInstance(nullptr); }
    // Runs before each test function and each data row. Navigator is a singleton, so without the
    // reset a screen opened by one row would still be on the stack and the depth would not start
    // at 1.
    void init()
    {
        Navigator::instance()->clear();
        Navigator::instance()->pushNamed("/Home");
    }

    void paymentReturn_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("success");
        QTest::newRow("success query") << "pagora://payment_back?result=success" << true << true;
        // With a single slash payment_back is the URL's path, with two it takes the place of the
        // host; both forms have to open the screen.
        QTest::newRow("success, path form") << "pagora:/payment_back?result=success" << true << true;
        QTest::newRow("other query") << "pagora://payment_back?result=failed" << true << false;
        QTest::newRow("no query") << "pagora://payment_back" << true << false;
        // Opens the screen but reports no success: the query must be exactly result=success, not
        // merely contain it.
        QTest::newRow("success plus parameter") << "pagora://payment_back?result=success&x=1" << true << false;
        QTest::newRow("other path") << "pagora://orders?result=success" << false << false;
        QTest::newRow("longer path") << "pagora://payment_back/more?result=success" << false << false;
        QTest::newRow("other scheme") << "https://store.example/payment_back?result=success" << false << false;
    }

    void paymentReturn()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QFETCH(bool, success);
        AppLinks links;
        links.setPaymentStatusScreen(statusScreen);
        links.openAppLink(link);
        Navigator *nav = Navigator::instance();
        // Pins the delay to 1300 ms: at 1299 the stack still holds just /Home, one step later it
        // has two entries, or still one for a link that is not a payment return.
        timers.advance(1299);
        QCOMPARE(nav->depth(), 1);
        timers.advance(1);
        QCOMPARE(nav->depth(), opens ? 2 : 1);
        if (opens) {
            QCOMPARE(nav->stack().last().screen, statusScreen);
            QVERIFY(nav->currentRoute().isEmpty());
            QCOMPARE(nav->currentArguments().value("success").toBool(), success);
        }
    }

    void secondStartHandsLinkOver()
    {
        // A fresh key for each test keeps its instances apart from other runs on the same machine.
        const QString key = QUuid::createUuid().toString();
        SingleInstance running(key);
        SingleInstance second(key);
        QVERIFY(!second.forwardToRunning("pagora://x", 200)); // nobody listens yet
        QVERIFY(running.listen());
        QSignalSpy links(&running, &SingleInstance::linkReceived);
        QSignalSpy raised(&running, &SingleInstance::activationRequested);
        QVERIFY(second.forwardToRunning("pagora://payment_back?result=success"));
        QTRY_COMPARE(links.count(), 1);
        QCOMPARE(links.at(0).at(0).toString(), QString("pagora://payment_back?result=success"));
        QCOMPARE(raised.count(), 1);
    }

    void handedOverLinkIsOpened()
    {
        const QString key = QUuid::createUuid().toString();
        SingleInstance running(key);
        QVERIFY(running.listen());
        AppLinks links;
        links.setPaymentStatusScreen(statusScreen);
        links.initDeepLinks(QString(), &running);
        QVERIFY(SingleInstance(key).forwardToRunning("pagora://payment_back?result=success"));
        // The spy can be attached after sending because the link is delivered later, when
        // QTRY_COMPARE runs the event loop.
        QSignalSpy spy(&running, &SingleInstance::linkReceived);
        QTRY_COMPARE(spy.count(), 1);
        // The delay starts when AppLinks receives the link, so time may advance only after the
        // arrival has been seen.
        timers.advance(1300);
        QCOMPARE(Navigator::instance()->currentArguments().value("success").toBool(), true);
    }
};

QTEST_GUILESS_MAIN(AppLinksTest)
#include "tst_applinks.moc"
