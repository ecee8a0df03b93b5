#include "shell/Controller.h"
#include "shell/Navigator.h"
#include "shell/Routing.h"
#include "shell/ServiceRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace pagora::shell;

namespace {

QStringList g_closed;

class SplashProbe : public Controller
{
    Q_OBJECT
public:
    void onClose() override { g_closed << "splash"; }
};

class HomeProbe : public Controller
{
    Q_OBJECT
public:
    void onClose() override { g_closed << "home"; }
};

class PageProbe : public Controller
{
    Q_OBJECT
public:
    void onInit() override { token = Navigator::instance()->currentArguments().value("token").toString(); }
    void onClose() override { g_closed << "page " + token; }
    QString token;
};

RouteDefinition route(const QString &name, std::function<void()> binding = {})
{
    return {name, QUrl("qrc:/screens" + name + ".qml"), std::move(binding)};
}

} // namespace

class NavigatorTest : public QObject
{
    Q_OBJECT

    Navigator *nav = Navigator::instance();

private slots:
    void initTestCase()
    {
        auto *registry = ServiceRegistry::instance();
        nav->setRoutes({
            route("/", [registry] { registry->put(new SplashProbe); }),
            route("/Intro"),
            route("/Login"),
            route("/OTP"),
            route("/Home", [registry] { registry->put(new HomeProbe); }),
            route("/BooksPageScreen", [registry] { registry->create<PageProbe>(); }),
            route("/Reader"),
        });
    }

    void init()
    {
        nav->clear();
        ServiceRegistry::instance()->clear();
        g_closed.clear();
    }

    void pushNamedAddsOnTopWithArguments()
    {
        QVERIFY(pgPushNamed("/"));
        QVERIFY(pgPushNamed("/OTP", {{"screenType", "Register"}, {"phone", "0912"}}));
        QCOMPARE(nav->stackNames(), QStringList({"/", "/OTP"}));
        QCOMPARE(nav->currentRoute(), QString("/OTP"));
        QCOMPARE(nav->currentArguments().value("phone").toString(), QString("0912"));
    }

    void unknownRouteChangesNothing()
    {
        pgPushNamed("/");
        QVERIFY(!pgPushNamed("/Nowhere"));
        QCOMPARE(nav->stackNames(), QStringList({"/"}));
    }

    void otpWithoutArgumentsHasEmptyArguments()
    {
        pgPushNamed("/");
        pgPushNamed("/OTP");
        QVERIFY(nav->currentArguments().isEmpty());
        QVERIFY(nav->currentArguments().value("phone").toString().isEmpty());
    }

    void removeUntilWithoutPredicateLeavesOnlySplash()
    {
        pgPushNamed("/");
        pgPushNamed("/Home");
        pgPushNamed("/Login");
        pgPushNamed("/OTP");
        Routing::pgPushNamedAndRemoveUntil();
        QCOMPARE(nav->stackNames(), QStringList({"/"}));
        QCOMPARE(nav->depth(), 1);
        // The old splash's controller left with its route; the new "/" has a fresh one.
        QVERIFY(g_closed.contains("splash"));
        QVERIFY(g_closed.contains("home"));
        QVERIFY(ServiceRegistry::instance()->find<SplashProbe>());
    }

    void removeUntilStopsAtFirstTruePredicate()
    {
        pgPushNamed("/");
        pgPushNamed("/Home");
        pgPushNamed("/Login");
        pgPushNamed("/OTP");
        pgPushNamedAndRemoveUntil("/Reader", [](const Route &r) { return r.name == "/Home"; },
                                  {{"isPreview", true}});
        QCOMPARE(nav->stackNames(), QStringList({"/", "/Home", "/Reader"}));
        QCOMPARE(nav->currentArguments().value("isPreview").toBool(), true);
        QVERIFY(g_closed.isEmpty());
    }

    void removeUntilOnNamedRouteWithFalsePredicateClearsStack()
    {
        pgPushNamed("/");
        pgPushNamedAndRemoveUntil("/Home", [](const Route &) { return false; }, {{"offline", true}});
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
        QCOMPARE(nav->currentArguments().value("offline").toBool(), true);
        QCOMPARE(g_closed, QStringList({"splash"}));
    }

    void replacementSwapsTopForHome()
    {
        pgPushNamed("/Intro");
        pgPushNamedReplacement();
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
    }

    void replacementOnHomeLeavesStackUnchanged()
    {
        pgPushNamed("/");
        pgPushNamed("/Home");
        auto *home = ServiceRegistry::instance()->find<HomeProbe>();
        QSignalSpy changes(nav, &Navigator::stackChanged);
        pgPushNamedReplacement();
        QCOMPARE(nav->stackNames(), QStringList({"/", "/Home"}));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(ServiceRegistry::instance()->find<HomeProbe>(), home);
    }

    void routeScopedControllersCloseWhenRouteLeaves()
    {
        pgPushNamed("/Home");
        pgPushNamed("/BooksPageScreen", {{"token", "t1"}});
        QPointer<PageProbe> first = ServiceRegistry::instance()->find<PageProbe>();
        QCOMPARE(first->token, QString("t1"));
        QVERIFY(pgPop());
        QCOMPARE(g_closed, QStringList({"page t1"}));
        QVERIFY(!ServiceRegistry::instance()->isRegistered<PageProbe>());
        QTRY_VERIFY(first.isNull());
        QVERIFY(ServiceRegistry::instance()->find<HomeProbe>());
    }

    void bookPagesNeverShareAController()
    {
        pgPushNamed("/Home");
        pgPushNamed("/BooksPageScreen", {{"token", "a"}});
        auto *a = ServiceRegistry::instance()->find<PageProbe>();
        pushNewScreen(nullptr, {{"token", "b"}}, QUrl("qrc:/screens/BooksPageScreen.qml"));
        auto *b = ServiceRegistry::instance()->find<PageProbe>();
        QVERIFY(a != b);
        QCOMPARE(b->token, QString("b"));
        QCOMPARE(nav->depth(), 3);
        QVERIFY(nav->currentRoute().isEmpty()); // unnamed
        QCOMPARE(nav->currentArguments().value("token").toString(), QString("b"));
    }

    void popNeverRemovesLastRoute()
    {
        pgPushNamed("/");
        QVERIFY(!pgPop());
        QCOMPARE(nav->depth(), 1);
    }

    void signOutOnSplashPushesHome()
    {
        pgPushNamed("/");
        QSignalSpy tab(nav, &Navigator::homeTabRequested);
        Routing::afterSignOut();
        QCOMPARE(nav->stackNames(), QStringList({"/", "/Home"}));
        QCOMPARE(tab.count(), 0);
    }

    void signOutElsewherePopsToHomeAndAsksForFirstTab()
    {
        pgPushNamed("/Home");
        pgPushNamed("/Reader");
        pgPushNamed("/Login");
        QSignalSpy tab(nav, &Navigator::homeTabRequested);
        Routing::afterSignOut();
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
        QCOMPARE(tab.count(), 1);
        QCOMPARE(tab.at(0).at(0).toInt(), 0);
    }

    void signOutWithoutHomeMakesHomeTheOnlyRoute()
    {
        pgPushNamed("/Intro");
        pgPushNamed("/Login");
        Routing::afterSignOut();
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
    }

    void mirrorSignalDescribesTransition()
    {
        pgPushNamed("/");
        pgPushNamed("/Home");
        QSignalSpy changes(nav, &Navigator::stackChanged);
        pgPushNamedAndRemoveUntil("/Login", [](const Route &r) { return r.name == "/"; });
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(0).at(1).toMap().value("name").toString(), QString("/Login"));
        pgPop();
        QCOMPARE(changes.at(1).at(0).toInt(), 1);
        QVERIFY(changes.at(1).at(1).toMap().isEmpty());
    }
};

QTEST_GUILESS_MAIN(NavigatorTest)
#include "tst_navigator.moc"
