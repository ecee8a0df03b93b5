// The road harness itself: a first start as a new user sees it, a second start on the same data,
// and the service going away and coming back with what it held.

#include "support/RoadHarness.h"
#include "support/RoadItems.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QQuickItem>

using namespace pagora;

class TestRoadHarness : public QObject
{
    Q_OBJECT

    test::RoadHarness road;

private slots:
    void initTestCase()
    {
        QVERIFY2(road.startStore(), qPrintable(road.lastError()));
    }

    // The introduction on the first start only; the home screen after it and on every start after.
    void firstStartThenTheNext()
    {
        ROAD_VERIFY(road, road.startAsNewUser());
        QVERIFY2(road.waitForItem("homeTitle"), qPrintable(road.lastError()));
        QVERIFY2(road.waitForGone("introScreen"), qPrintable(road.lastError()));

        QVERIFY2(road.restartClient(), qPrintable(road.lastError()));
        QVERIFY2(road.waitForItem("tabBarScreen", 20000), qPrintable(road.lastError()));
        QVERIFY(!road.shows("introScreen"));
        // The tabs answer a click where they show.
        QVERIFY2(road.click("homeTab0"), qPrintable(road.lastError()));
        QVERIFY2(road.waitForItem("profileSignedOut"), qPrintable(road.lastError()));
        QVERIFY(road.showsText(QStringLiteral("ورود")));
        // The demo user signs in through the window.
        ROAD_VERIFY(road, road.signIn());
        ROAD_VERIFY(road, road.waitForItem("profileSignedIn", 10000));
        // Two starts and every route change on the way left nothing in the crash log.
        road.stopClient();
        QFile crashLog(QDir(road.dataDir()).filePath(QStringLiteral("crash.log")));
        if (crashLog.open(QIODevice::ReadOnly))
            QVERIFY2(crashLog.readAll().trimmed().isEmpty(), qPrintable(crashLog.fileName()));
        ROAD_VERIFY(road, road.startClient());
    }

    // The service stops and starts again on the same address, holding what it held.
    void theServiceComesBack()
    {
        const QString token = road.store().signInDemo();
        QVERIFY(!token.isEmpty());
        const QJsonObject before = road.service("GET", "/api/library", {}, token);
        QVERIFY(!before.value("data").toArray().isEmpty());
        const QString address = road.store().baseUrl();

        road.stopStore();
        int status = 0;
        road.service("GET", "/api/library", {}, token, &status);
        QCOMPARE(status, 0);

        QVERIFY2(road.restartStore(), qPrintable(road.store().errorString()));
        QCOMPARE(road.store().baseUrl(), address);
        QCOMPARE(road.service("GET", "/api/library", {}, token, &status), before);
        QCOMPARE(status, 200);
    }

    // A wheel turned notch by notch moves a long list on with every notch, and back again.
    void theWheelMovesAListNotchByNotch()
    {
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab0")));
        ROAD_VERIFY(road, road.click(QStringLiteral("profileMenuRow_orders")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("paymentDate"), 10000));
        // Where the user sees the newest payment's date, as the list moves under it.
        QQuickItem *date = road.item(QStringLiteral("paymentDate"));
        auto shownAt = [&] { return date->mapToScene(QPointF(0, 0)).y(); };
        for (const int notch : {-1, -1, -1, 1, 1}) {
            const qreal before = shownAt();
            ROAD_VERIFY(road, road.wheel(QStringLiteral("ordersList"), notch));
            road.passTime(600);
            if (notch < 0)
                QVERIFY2(shownAt() < before - 20, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(shownAt())));
            else
                QVERIFY2(shownAt() > before + 20, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(shownAt())));
        }
    }

    // A list dragged by hand follows the hand and stays about where it is let go: the moves come
    // at a hand's pace, not as a flick.
    void aDraggedListFollowsTheHand()
    {
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("paymentDate")));
        QQuickItem *list = road.item(QStringLiteral("ordersList"));
        // The user watches the lowest date on screen as the hand pulls the list up.
        QPointer<QQuickItem> date;
        for (QQuickItem *shown : test::RoadItems::findAll(road.window(), QStringLiteral("paymentDate"))) {
            if (test::RoadItems::isShown(shown) && (!date || shown->mapToScene(QPointF()).y() > date->mapToScene(QPointF()).y()))
                date = shown;
        }
        QVERIFY(date);
        const qreal before = date->mapToScene(QPointF()).y();
        QVERIFY2(before > 300, qPrintable(QString::number(before)));
        const QPointF from(list->width() / 2, list->height() * 0.7);
        ROAD_VERIFY(road, road.drag(QStringLiteral("ordersList"), from, from - QPointF(0, 200)));
        road.passTime(2000);
        QVERIFY2(date && test::RoadItems::isShown(date), "the list went on far past the hand");
        const qreal moved = before - date->mapToScene(QPointF()).y();
        QVERIFY2(moved > 150 && moved < 260, qPrintable(QString::number(moved)));
    }

    // A folded card makes way at once: the cards below it move up before anything else happens
    // (the list lays them out on the next frame, and every step of the road ends with one).
    void theCardsBelowAFoldedCardMoveUp()
    {
        ROAD_VERIFY(road, road.wheel(QStringLiteral("ordersList"), 10));
        road.passTime(1000);
        // The top two card headers on screen.
        QList<QQuickItem *> headers;
        for (QQuickItem *toggle : test::RoadItems::findAll(road.window(), QStringLiteral("paymentCardToggle"))) {
            if (test::RoadItems::isShown(toggle))
                headers.append(toggle);
        }
        std::sort(headers.begin(), headers.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
        QVERIFY(headers.size() >= 2);
        QPointer<QQuickItem> next = headers.at(1);
        const qreal before = next->mapToScene(QPointF()).y();
        ROAD_VERIFY(road, road.click(QStringLiteral("paymentCardToggle")));
        QVERIFY(next);
        QVERIFY2(next->mapToScene(QPointF()).y() < before - 100,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(next->mapToScene(QPointF()).y())));
    }

    void cleanupTestCase()
    {
        road.stopClient();
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestRoadHarness)
#include "tst_road_harness.moc"
