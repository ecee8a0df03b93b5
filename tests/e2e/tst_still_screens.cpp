// A screen where nothing moves costs nothing: once a screen has settled, nothing in the window
// animates (no loop keeps the scene redrawing unseen), a minimised window stops what it was
// playing and takes it up again when it is back, and the reader's neighbour pages, built out of
// sight, keep their loading marks still. The whole client runs (app::Startup) against
// pagora-store; what moves is read from the window's scene, not timed.

#include "app/composition/Startup.h"
#include "shell/Navigator.h"
#include "shell/VirtualTimers.h"
#include "storage/SettingsStore.h"
#include "support/RunningAnimations.h"
#include "support/StoreProcess.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;

namespace {

QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestStillScreens : public QObject
{
    Q_OBJECT

    test::StoreProcess store;
    QTemporaryDir dataDir;
    shell::VirtualTimers timers;
    std::unique_ptr<app::Startup> client;

    QQuickWindow *window() const { return client->window(); }
    QQuickItem *item(const QString &name) const { return findVisible(window()->contentItem(), name); }
    QString moving() const { return test::runningAnimations(window()).join(QLatin1Char('\n')); }

    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        for (int i = 0; i < 400 && !(target = item(name)); ++i)
            advance(1);
        QVERIFY2(target, qPrintable(name));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Lets the client's own delays pass while the service answers for real.
    void advance(int turns)
    {
        for (int i = 0; i < turns; ++i) {
            QTest::qWait(5); // the service's answers are real I/O
            timers.advance(50);
        }
    }

    bool reachRoute(const QString &route)
    {
        shell::Navigator *nav = shell::Navigator::instance();
        for (int i = 0; i < 2000 && nav->currentRoute() != route; ++i)
            advance(1);
        // Then the screen's push transition ends (taps are not taken while it runs). It slides in
        // real time, so the virtual clock stands still meanwhile: moved on, it would let the
        // leaving screen's controller go while that screen still slides out.
        QQuickItem *stack = item(QStringLiteral("rootStack"));
        for (int i = 0; i < 400 && stack && stack->property("busy").toBool(); ++i)
            QTest::qWait(5);
        return nav->currentRoute() == route;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dataDir.isValid());
        QVERIFY2(store.start(), qPrintable(store.errorString()));
        shell::Timers::setInstance(&timers);
        client = std::make_unique<app::Startup>(*qApp);
        QCOMPARE(client->start({"pagora", "--data-dir", dataDir.path(), "--service-url", store.baseUrl()},
                               QProcessEnvironment()),
                 -1);
        QVERIFY(client->window());
        // Keys go to the active window.
        client->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(client->window()));
        // Signed in as the demo user (the sign-in road has tests of its own).
        const QString token = store.signInDemo();
        QVERIFY(!token.isEmpty());
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
        // A first start: the introduction comes first.
        QVERIFY(reachRoute(QStringLiteral("/Intro")));
    }

    void cleanupTestCase()
    {
        client.reset();
        shell::Timers::setInstance(nullptr);
    }

    // The introduction's picture loops while it is seen, and only then.
    void minimisedWindowStopsItsPictures()
    {
        QTRY_VERIFY2(moving().contains(QLatin1String("Lottie")), qPrintable(moving()));
        window()->showMinimized();
        QTRY_VERIFY2(moving().isEmpty(), qPrintable(moving()));
        window()->showNormal();
        window()->requestActivate();
        QTRY_VERIFY2(moving().contains(QLatin1String("Lottie")), qPrintable(moving()));
    }

    // The reader on page 0 builds pages 1 and 2 beside it, out of sight; page 2 is not loaded.
    void readerNeighboursOutOfSightAreStill()
    {
        click(QStringLiteral("introSkip"));
        QVERIFY(reachRoute(QStringLiteral("/Home")));
        click(QStringLiteral("homeTab1"));
        click(QStringLiteral("readButton0"));
        QVERIFY(reachRoute(QStringLiteral("/Reader")));
        for (int i = 0; i < 400 && !item(QStringLiteral("pageFrame2")); ++i)
            advance(1);
        QVERIFY(item(QStringLiteral("pageFrame2")) != nullptr);
        for (int i = 0; i < 200 && !item(QStringLiteral("pageImage0")); ++i)
            advance(1);
        QTRY_VERIFY2(moving().isEmpty(), qPrintable(moving()));
    }

    // Signed out, on the home screen: its hidden library tab waits for a library it will not get.
    void signedOutHomeIsStill()
    {
        QTest::keyClick(window(), Qt::Key_Left, Qt::AltModifier); // back, as a browser would
        QVERIFY(reachRoute(QStringLiteral("/Home")));
        click(QStringLiteral("homeTab0"));
        click(QStringLiteral("profileMenuRow_exit"));
        click(QStringLiteral("customDialogConfirm"));
        for (int i = 0; i < 400 && !item(QStringLiteral("profileSignedOut")); ++i)
            advance(1);
        QVERIFY(item(QStringLiteral("profileSignedOut")));
        QTRY_VERIFY2(moving().isEmpty(), qPrintable(moving()));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestStillScreens)
#include "tst_still_screens.moc"
