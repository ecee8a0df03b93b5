#include "app/composition/Startup.h"
#include "shell/Navigator.h"
#include "shell/PaymentUnderWay.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/Tools.h"
#include "shell/VirtualTimers.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;

// Looks through the visual tree: screens a stack shows are not object children of it.
static QQuickItem *findItem(QQuickItem *at, const char *name)
{
    // Depth first, with the item itself checked before its children; null when the name is nowhere
    // below it.
    if (at->objectName() == QLatin1String(name))
        return at;
    for (QQuickItem *child : at->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

class StartupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Time in these timers moves only through advance(), so the toast and link delays are passed
    // without really waiting.
    shell::VirtualTimers timers;
    std::unique_ptr<app::Startup> startup;

    // The first and second start get the same data directory and service address. Extra arguments,
    // such as a link to open, come last.
    QStringList args(const QStringList &extra = {}) const
    {
        return QStringList{"pagora", "--data-dir", dir.path(), "--service-url", "http://127.0.0.1:9"} + extra;
    }

private slots:
    // The virtual timers are in place before a Startup is created, so the client uses them from
    // the beginning.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        shell::Timers::setInstance(&timers);
    }

    // Plain http is accepted for the loopback address in args() but refused for another host name,
    // with exit code 2 and no window.
    void refusesPlainHttpToRemoteHost()
    {
        app::Startup bad(*qApp);
        QCOMPARE(bad.start({"pagora", "--data-dir", dir.path(), "--service-url", "http://store.example"},
                           QProcessEnvironment()),
                 2);
        QVERIFY(!bad.window());
    }

    void startsOnSplashInTheRightWindow()
    {
        QElapsedTimer clock;
        clock.start();
        startup = std::make_unique<app::Startup>(*qApp);
        QCOMPARE(startup->start(args(), QProcessEnvironment()), -1);
        QQuickWindow *window = startup->window();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(680, 900));
        QCOMPARE(window->minimumSize(), QSize(300, 500));
        QCOMPARE(window->maximumSize(), QSize(2000, 1600));
        QCOMPARE(window->title(), QString("Pagora Reader"));
        QVERIFY(window->isVisible());
        // Nothing is appended to the title by the platform (it appends the display name otherwise).
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Pagora Reader"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QLocale().language(), QLocale::Persian);

        auto *nav = shell::Navigator::instance();
        QCOMPARE(nav->stackNames(), QStringList({"/"}));
        // The value stays negative until a frame has been shown, which needs the event loop to
        // run.
        QTRY_VERIFY(startup->firstFrameMs() >= 0);
        qInfo("time to first frame: %lld ms (start() to first frameSwapped)", startup->firstFrameMs());

        // The splash screen, or its placeholder (showing the route name) until it is built in.
        auto *stack = window->findChild<QQuickItem *>("rootStack");
        QVERIFY(stack);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QVERIFY(stack->property("currentItem").value<QQuickItem *>());
        if (auto *label = window->findChild<QQuickItem *>("placeholderRouteName"))
            QCOMPARE(label->property("text").toString(), QString("/"));

        // The long-lived controllers exist, in the light theme at first.
        auto *settings = shell::ServiceRegistry::instance()->find<shell::SettingController>();
        QVERIFY(settings);
        QVERIFY(!settings->isDark());
        QCOMPARE(window->property("settings").value<QObject *>(), settings);
    }

    void stackViewMirrorsNavigator()
    {
        auto *nav = shell::Navigator::instance();
        QQuickItem *stack = startup->window()->findChild<QQuickItem *>("rootStack");
        QVERIFY(stack);
        nav->pushNamed("/Home");
        nav->pushNamed("/Login");
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        nav->pushNamedAndRemoveUntil("/", {});
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        nav->pushNamed("/Intro");
        nav->pushReplacementNamed("/Home");
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        nav->pop();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        // The screens that left are gone once they have slid out (before virtual time moves on
        // past their controllers' release).
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    // The home screen as the client shows it: its three tabs, each tab page the screen of its
    // route; the offline entry starts on the library.
    void homeShowsItsTabs()
    {
        auto *nav = shell::Navigator::instance();
        QQuickItem *stack = startup->window()->findChild<QQuickItem *>("rootStack");
        QVERIFY(stack);
        nav->pushNamedAndRemoveUntil("/Home", {}, {{shell::RouteArgs::offline, true}});
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(stack->property("currentItem").value<QQuickItem *>());
        auto *home = stack->property("currentItem").value<QQuickItem *>();
        QCOMPARE(home->objectName(), QString("tabBarScreen"));
        for (const char *tab : {"homeTab0", "homeTab1", "homeTab2"})
            QTRY_VERIFY2(findItem(home, tab), tab);
        QTRY_VERIFY(findItem(home, "libraryTabScreen"));
        QTRY_VERIFY(findItem(home, "profileTabScreen"));
        QVERIFY(findItem(home, "libraryTabScreen")->isVisible());
        QVERIFY(!findItem(home, "profileTabScreen")->isVisible());
        QCOMPARE(findItem(home, "homeTitle")->property("text").toString(), QString("کتابخانه"));
        nav->pushNamedAndRemoveUntil("/", {});
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

    void toastShowsOverTheScreen()
    {
        auto *toast = startup->window()->findChild<QQuickItem *>("toast");
        if (!toast)
            QSKIP("the shared toast view is not built in");
        QVERIFY(shell::Tools::showDialog(QStringList{"hello"}));
        QTRY_VERIFY(toast->isVisible());
        // The text ends in a space, because showDialog() puts one after the list entry.
        QCOMPARE(toast->property("text").toString(), QString("hello "));
        timers.advance(2500);
        QTRY_VERIFY(!toast->isVisible());
    }

    void secondStartHandsItsLinkOverAndLeaves()
    {
        // A payment is under way, and the start has long left the splash.
        shell::PaymentUnderWay::begin(QStringLiteral("AB12"));
        auto *nav = shell::Navigator::instance();
        nav->pushNamedAndRemoveUntil("/Home", {}, {{shell::RouteArgs::offline, true}});
        app::Startup second(*qApp);
        QCOMPARE(second.start(args({"pagora://payment_back?result=success"}), QProcessEnvironment()), 0);
        QVERIFY(!second.window());
        const int before = nav->depth();
        // The running client receives the link over its socket (taking the payment under way),
        // then waits 1300 ms.
        QTRY_VERIFY(shell::PaymentUnderWay::current().isEmpty());
        timers.advance(1300);
        QCOMPARE(nav->depth(), before + 1);
        QCOMPARE(nav->currentArguments().value("success").toBool(), true);
    }

    void cleanupTestCase()
    {
        // The client is destroyed while the virtual timers are still installed, so its shutdown
        // can still reach them.
        startup.reset();
        shell::Timers::setInstance(nullptr);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
