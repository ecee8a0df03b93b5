#include "shell/AppLinks.h"
#include "shell/Navigator.h"
#include "shell/PaymentUnderWay.h"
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
        Timers::setInstance(&timers);
        Navigator::instance()->setRoutes({{"/", QUrl("qrc:/screens/Splash.qml"), {}},
                                          {"/Home", QUrl("qrc:/screens/Home.qml"), {}}});
    }
    void cleanupTestCase() { Timers::setInstance(nullptr); }
    void init()
    {
        Navigator::instance()->clear();
        Navigator::instance()->pushNamed("/Home");
        PaymentUnderWay::begin("AB12");
    }
    void cleanup()
    {
        PaymentUnderWay::take();
        Navigator::instance()->clear();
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

    // With no payment under way the link is a stray: logged, and nothing opens.
    void strayLinkOpensNothing_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("success") << "pagora://payment_back?result=success";
        QTest::newRow("failure") << "pagora://payment_back?result=failed";
    }
    void strayLinkOpensNothing()
    {
        QFETCH(QString, link);
        PaymentUnderWay::take();
        AppLinks links;
        links.setPaymentStatusScreen(statusScreen);
        links.openAppLink(link);
        timers.advance(5000);
        QCOMPARE(Navigator::instance()->stackNames(), QStringList{"/Home"});
    }

    // The payment under way has one return: the first link decides, later ones open nothing,
    // and the next payment's return shows its own outcome.
    void onlyTheFirstReturnOpens()
    {
        AppLinks links;
        links.setPaymentStatusScreen(statusScreen);
        Navigator *nav = Navigator::instance();
        for (int i = 0; i < 3; ++i)
            links.openAppLink("pagora://payment_back?result=failed");
        links.openAppLink("pagora://payment_back?result=success");
        timers.advance(5000);
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->currentArguments().value("success").toBool(), false);
        QVERIFY(PaymentUnderWay::current().isEmpty());

        nav->pop();
        PaymentUnderWay::begin("CD34");
        links.openAppLink("pagora://payment_back?result=success");
        timers.advance(1300);
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->currentArguments().value("success").toBool(), true);
    }

    // A return link that starts the client waits for the start to leave the splash, however
    // long that takes; the splash replaces the whole stack, which would take the screen with it.
    void linkAtStartWaitsForTheSplashToLeave_data()
    {
        QTest::addColumn<int>("startMs");
        QTest::newRow("start of 1.5 s") << 1500;
        QTest::newRow("start of 10 s") << 10000;
        QTest::newRow("start of 0.5 s") << 500;
    }
    void linkAtStartWaitsForTheSplashToLeave()
    {
        QFETCH(int, startMs);
        Navigator *nav = Navigator::instance();
        nav->clear();
        AppLinks links;
        links.setPaymentStatusScreen(statusScreen);
        links.initDeepLinks("pagora://payment_back?result=success", nullptr);
        nav->pushNamed("/");
        timers.singleShot(startMs, nav, [nav] { nav->pushNamedAndRemoveUntil("/Home"); });
        timers.advance(1300);
        timers.advance(qMax(0, startMs - 1300));
        timers.advance(qMax(0, 1300 - startMs));
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->stackNames().first(), QString("/Home"));
        QCOMPARE(nav->stack().last().screen, statusScreen);
        QCOMPARE(nav->currentArguments().value("success").toBool(), true);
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
