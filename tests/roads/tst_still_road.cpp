// A screen where nothing moves costs nothing, through the whole client as a user goes it: once a
// screen has settled nothing in the window animates (no loop keeps the scene redrawing unseen),
// a minimised window stops what it was playing and takes it up again when it is back, and the
// reader's neighbour pages, built out of sight, keep their loading marks still. What moves is
// read from the window's scene (support/RunningAnimations.h), not timed.

#include "support/RoadHarness.h"
#include "support/QmlTestMain.h"
#include "support/RoadItems.h"
#include "support/RunningAnimations.h"

#include <QQuickWindow>
#include <QTest>

using namespace pagora;

class TestStillRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;

    QString moving() const { return test::runningAnimations(road.window()).join(QLatin1Char('\n')); }
    // Virtual time passes (entrance animations end) until nothing moves, or 3 s have passed.
    bool still() { return road.waitFor([this] { return moving().isEmpty(); }, 3000); }
    bool playing() { return road.waitFor([this] { return moving().contains(QLatin1String("Lottie")); }, 3000); }

private slots:
    void initTestCase()
    {
        QVERIFY2(road.startStore(), qPrintable(road.lastError()));
        QVERIFY2(road.startClient(), qPrintable(road.lastError()));
        QVERIFY2(road.waitForItem("introScreen", 20000), qPrintable(road.lastError()));
    }

    void cleanupTestCase() { road.stopClient(); }

    // The introduction's picture loops while it is seen, and only then.
    void minimisedWindowStopsItsPictures()
    {
        QVERIFY2(playing(), qPrintable(moving()));
        road.window()->showMinimized();
        QVERIFY2(still(), qPrintable(moving()));
        road.window()->showNormal();
        road.window()->requestActivate();
        QVERIFY2(playing(), qPrintable(moving()));
    }

    // Signed out, on the home screen: its hidden library tab waits for a library it will not get.
    void signedOutHomeIsStill()
    {
        QVERIFY2(road.click("introSkip"), qPrintable(road.lastError()));
        QVERIFY2(road.waitForRoute("/Home", 20000), qPrintable(road.lastError()));
        QVERIFY2(road.waitForItem("profileSignedOut"), qPrintable(road.lastError()));
        QVERIFY2(still(), qPrintable(moving()));
    }

    // The reader on page 0 builds pages 1 and 2 beside it, out of sight; page 2 is not loaded.
    void readerNeighboursOutOfSightAreStill()
    {
        QVERIFY2(road.click("profileLoginPhone"), qPrintable(road.lastError()));
        QVERIFY2(road.typeInto("loginPhone", test::StoreProcess::demoPhone()), qPrintable(road.lastError()));
        QVERIFY2(road.typeInto("loginPassword", test::StoreProcess::demoPassword()), qPrintable(road.lastError()));
        QVERIFY2(road.click("loginButton"), qPrintable(road.lastError()));
        QVERIFY2(road.waitForRoute("/Home", 20000), qPrintable(road.lastError()));
        QVERIFY2(road.click("homeTab1"), qPrintable(road.lastError()));
        QVERIFY2(road.click("readButton0"), qPrintable(road.lastError()));
        QVERIFY2(road.waitForRoute("/Reader", 20000), qPrintable(road.lastError()));
        QVERIFY2(road.waitForItem("pageImage0", 20000), qPrintable(road.lastError()));
        // The neighbour is there, out of sight.
        QVERIFY(!test::RoadItems::findAll(road.window(), QStringLiteral("pageFrame2")).isEmpty());
        QVERIFY2(still(), qPrintable(moving()));
    }
};

PAGORA_TEST_MAIN(TestStillRoad)
#include "tst_still_road.moc"
