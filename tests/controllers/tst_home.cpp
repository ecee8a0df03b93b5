// The home screen's controller: tabs, titles, the web store tab, the back action and sign-out,
// against a real pagora-store with virtual time.

#include "tst_login_support.h"

#include "shell/Browser.h"

#include <QScopeGuard>

#include "features/home/TabBarController.h"
#include "shell/Routing.h"

#include <QSignalSpy>

using namespace pagora;
using home::TabBarController;

// One object runs all the tests, so the recorded links and the quit count live in members that
// init() resets before each test.
class TestHome : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;
    QList<QUrl> opened;
    int quits = 0;

    // Opens Home as the only route and returns its controller, or null if none is registered. For
    // a signed-in start the token is stored and checked before the route is pushed, so Home is
    // built with the sign-in already in place.
    TabBarController *enterHome(const QVariantMap &arguments = {}, bool signedIn = false)
    {
        if (signedIn) {
            storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), f.store->signInDemo());
            shell::ServiceRegistry::instance()->find<shell::AuthController>()->checkToken();
        }
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"), {}, arguments);
        auto *home = shell::ServiceRegistry::instance()->find<TabBarController>();
        if (home) {
            // Links and quitting are redirected into members, so a test can count them and neither
            // a real browser nor the end of the program gets in the way.
            home->setUrlOpener([this](const QUrl &url) {
                opened.append(url);
                return true;
            });
            home->setQuitHandler([this] { ++quits; });
        }
        return home;
    }

private slots:
    void initTestCase()
    {
        // The route names are added before the store starts and before the first beginTest().
        f.ownRoutes << QStringLiteral("/Home") << QStringLiteral("/Library");
        QVERIFY(f.startStore());
    }

    void init()
    {
        f.beginTest();
        opened.clear();
        quits = 0;
    }

    void cleanup() { f.endTest(); }

    void startsOnTheFirstTabWithItsPages_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::newRow("no arguments") << QVariantMap() << 0 << QStringLiteral("پروفایل");
        QTest::newRow("offline false") << QVariantMap{{QStringLiteral("offline"), false}} << 0 << QStringLiteral("پروفایل");
        QTest::newRow("offline true") << QVariantMap{{QStringLiteral("offline"), true}} << 1 << QStringLiteral("کتابخانه");
        // Only a real boolean true starts on the library tab. The text "true" is treated like a
        // missing argument and leaves the index at 0.
        QTest::newRow("offline as text") << QVariantMap{{QStringLiteral("offline"), QStringLiteral("true")}} << 0
                                         << QStringLiteral("پروفایل");
    }

    void startsOnTheFirstTabWithItsPages()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(int, tab);
        QFETCH(QString, title);
        TabBarController *home = enterHome(arguments);
        QVERIFY(home);
        QCOMPARE(home->currentIndex(), tab);
        QCOMPARE(home->tabName(), title);
        QCOMPARE(home->tabLabels(), (QStringList{QStringLiteral("کاربری"), QStringLiteral("کتابخانه"),
                                                 QStringLiteral("ویترین")}));
        // Each tab with a page has its own navigator, started on the tab's route.
        QCOMPARE(home->profileNavigator()->stackNames(), QStringList{QStringLiteral("/ProfileTab")});
        QCOMPARE(home->libraryNavigator()->stackNames(), QStringList{QStringLiteral("/Library")});
        QVERIFY(home->profileNavigator() != shell::Navigator::instance());
        // The main navigator holds Home alone: the pages of the tabs sit on their own navigators
        // and do not show up in this stack.
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
    }

    void topBarFollowsTabAndSignIn()
    {
        TabBarController *home = enterHome();
        // Signed out on the first tab: the bar shows, titled "پروفایل".
        QVERIFY(home->checkShowAppBar());
        home->selectTab(1);
        QVERIFY(home->checkShowAppBar());
        QVERIFY(!home->isProfileTab());
        // The fixture is ended and begun again in the middle of the test, so the signed-in half
        // starts afresh. The old controller pointer must not be used past this point, which is why
        // home is assigned anew; cleanup() then ends the second round.
        f.endTest();
        f.beginTest();
        home = enterHome({}, true);
        QVERIFY(home->isLoggedIn());
        QVERIFY(home->isProfileTab());
        // Signed in on the first tab: no bar, the page starts at the top edge.
        QVERIFY(!home->checkShowAppBar());
        home->selectTab(1);
        QVERIFY(home->checkShowAppBar());
        QCOMPARE(home->tabName(), QStringLiteral("کتابخانه"));
    }

    void showcaseOpensTheWebStoreOnce()
    {
        // Starting on tab 1 makes the result visible: choosing tab 2 opens the store page and
        // leaves the index at 0, neither at 2 nor back at 1.
        TabBarController *home = enterHome({{QStringLiteral("offline"), true}});
        QCOMPARE(home->currentIndex(), 1);
        home->selectTab(2);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.constFirst(), QUrl(f.store->baseUrl() + QStringLiteral("/bookstore")));
        QCOMPARE(home->currentIndex(), 0);
        QVERIFY(home->isProfileTab());
    }

    // No browser to show the web store: the user is told, with its address.
    void showcaseWithoutBrowserSaysSo_data()
    {
        QTest::addColumn<bool>("systemBrowser");
        QTest::newRow("opener refuses") << false;
        QTest::newRow("system browser reports failure") << true;
    }
    // Covers two ways to fail: an opener that returns false, and no opener at all, where the link
    // goes to the installed shell::Browser. Both must give a message that contains the full
    // address of the store page.
    void showcaseWithoutBrowserSaysSo()
    {
        QFETCH(bool, systemBrowser);
        struct NoBrowser : shell::Browser
        {
            bool open(const QUrl &) override { return false; }
        } none;
        TabBarController *home = enterHome({{QStringLiteral("offline"), true}});
        if (systemBrowser) {
            // An empty opener takes away the recording one set by enterHome(), so the result
            // depends on the browser installed on the next line.
            home->setUrlOpener({});
            shell::Browser::setInstance(&none);
        } else {
            home->setUrlOpener([](const QUrl &) { return false; });
        }
        // Declared after the local browser, the guard runs before that object is destroyed, even
        // when a failed check returns early. Otherwise a pointer to a dead local would stay
        // installed.
        auto restore = qScopeGuard([] { shell::Browser::setInstance(nullptr); });
        home->selectTab(2);
        QVERIFY(f.waitFor([&] { return !f.toasts.isEmpty(); }));
        QVERIFY2(f.toasts.constFirst().contains(f.store->baseUrl() + QStringLiteral("/bookstore")),
                 qPrintable(f.toasts.constFirst()));
        QCOMPARE(home->currentIndex(), 0);
    }

    void backOnTheLibraryReturnsToTheFirstTab()
    {
        TabBarController *home = enterHome();
        home->selectTab(1);
        // Away from the first tab a back press only changes the tab. It neither warns nor counts
        // as the first of the two presses that close the program.
        home->backPressed();
        QCOMPARE(home->currentIndex(), 0);
        QCOMPARE(quits, 0);
        QVERIFY(f.toasts.isEmpty());
    }

    void backTwiceWithinTwoSecondsCloses_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("quits");
        QTest::newRow("at once") << 0 << 1;
        // The limit is inclusive: a second press at 2000 ms still closes, one at 2001 ms does not.
        QTest::newRow("within 2 s") << 2000 << 1;
        QTest::newRow("after 2 s") << 2001 << 0;
    }

    void backTwiceWithinTwoSecondsCloses()
    {
        QFETCH(int, gapMs);
        // This local hides the member of the same name, so the counter is read as this->quits in
        // the checks below.
        QFETCH(int, quits);
        TabBarController *home = enterHome();
        // Right after opening, a first press still only warns.
        home->backPressed();
        QCOMPARE(this->quits, 0);
        // The toast carries a trailing space after the message, so the expected text needs one
        // too.
        QCOMPARE(f.toasts, QStringList{TabBarController::exitMessage() + QLatin1Char(' ')});
        // The gap is made on the fixture's virtual clock, so the 2000 and 2001 ms rows are exact
        // and cost no real waiting.
        f.timers->advance(gapMs);
        home->backPressed();
        QCOMPARE(this->quits, quits);
        // A press that comes too late counts as a new first press, so the warning must be showing
        // again.
        if (quits == 0)
            QVERIFY(shell::ToastModel::instance()->text().contains(TabBarController::exitMessage()));
    }

    void backInsideATabGoesBackThere()
    {
        TabBarController *home = enterHome();
        home->selectTab(1);
        // The page goes on the library tab's own navigator, so the back press is used up there:
        // the stack shrinks to Library and the tab stays at 1.
        home->libraryNavigator()->pushNamed(QStringLiteral("/BookmarkScreen"));
        home->backPressed();
        QCOMPARE(home->libraryNavigator()->stackNames(), QStringList{QStringLiteral("/Library")});
        QCOMPARE(home->currentIndex(), 1);
    }

    void signOutShowsTheFirstTab()
    {
        TabBarController *home = enterHome({}, true);
        home->selectTab(1);
        // A page on top of Home makes sure that signing out clears the stack down to Home as well
        // as resetting the tab. The controller is read again afterwards, so it has to live through
        // the sign-out.
        shell::pgPushNamed(QStringLiteral("/BookmarkScreen"));
        shell::Routing::afterSignOut();
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
        QCOMPARE(home->currentIndex(), 0);
    }

    void leavingHomeReleasesTheTabPages()
    {
        TabBarController *home = enterHome();
        QPointer<shell::Navigator> library = home->libraryNavigator();
        QVERIFY(shell::ServiceRegistry::instance()->isRegisteredByName(QStringLiteral("LibraryController")));
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Login"));
        // The controller may go some time after the route does, so its name is polled for instead
        // of being checked at once.
        QVERIFY(f.waitFor([] { return !shell::ServiceRegistry::instance()->isRegisteredByName(QStringLiteral("LibraryController")); }, 2000));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestHome)
#include "tst_home.moc"
