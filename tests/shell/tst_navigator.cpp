/*
 * Drives the process-wide Navigator through pushes, pops, replacements and sign-out, and checks
 * the route stack, the arguments, the stackChanged signals and the life of the controllers. The
 * route table is set once; a route's binding registers probe controllers in the ServiceRegistry
 * when the route is pushed, and the probes write to g_closed when they are closed. Navigator and
 * registry keep their state between tests, so init empties both before it resets the probes' log
 * and counter. Screens are named by URL only, so no GUI is needed.
 */
#include "shell/Controller.h"
#include "shell/ControllerOf.h"
#include "shell/Navigator.h"
#include "shell/Routing.h"
#include "shell/ServiceRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace pagora::shell;

namespace {

// Names of closed controllers in the order they closed. Tests compare the whole list where the
// order or the absence of other closings matters.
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

// Reads its argument in onInit, so a filled token shows that the navigator had already made the
// new route's arguments current when the controller was set up. With the token "t1" it logs "page
// t1" on closing.
class PageProbe : public Controller
{
    Q_OBJECT
public:
    void onInit() override { token = Navigator::instance()->currentArguments().value("token").toString(); }
    void onClose() override { g_closed << "page " + token; }
    QString token;
};

// Adds no behaviour. Being a type of its own gives it its own registry key, so "/Preview" and
// "/BooksPageScreen" don't share a registration.
class PreviewProbe : public PageProbe
{
    Q_OBJECT
};

// A form controller made lazily, as the sign-in routes make theirs; counts how many were made.
class FormProbe : public Controller
{
    Q_OBJECT
public:
    // Counts constructions, not lookups, which is how a test tells one shared instance from a
    // second one.
    FormProbe() { ++made; }
    void onClose() override { g_closed << "form"; }
    static inline int made = 0;
};

// Builds the screen's URL from the route name, whose leading slash serves as the separator:
// "/Home" gives "qrc:/screens/Home.qml". bookPagesNeverShareAController passes such a URL by hand,
// so the two must keep the same form. Without a binding the route registers nothing.
RouteDefinition route(const QString &name, std::function<void()> binding = {},
                      ControllerResolver controller = {})
{
    return {name, QUrl("qrc:/screens" + name + ".qml"), std::move(binding), std::move(controller)};
}

} // namespace

class NavigatorTest : public QObject
{
    Q_OBJECT

    Navigator *nav = Navigator::instance();

private slots:
    // The bindings cover three kinds of registration: put takes a controller made at once, lazyPut
    // makes one at the first lookup, and create makes one for each lookup. The registry pointer is
    // captured by value because the bindings run long after this function has returned.
    void initTestCase()
    {
        auto *registry = ServiceRegistry::instance();
        nav->setRoutes({
            route("/", [registry] { registry->put(new SplashProbe); }),
            route("/Intro"),
            route("/Login"),
            route("/Register", [registry] { registry->lazyPut<FormProbe>(); }, controllerOf<FormProbe>()),
            route("/OTP"),
            route("/Home", [registry] { registry->put(new HomeProbe); }),
            route("/BooksPageScreen", [registry] { registry->create<PageProbe>(); }),
            route("/Preview", [registry] { registry->create<PreviewProbe>(); }, controllerOf<PreviewProbe>()),
            route("/Reader"),
        });
    }

    // Clearing the stack and the registry can close controllers left from the last test, and those
    // write to g_closed. The log is therefore emptied after them.
    void init()
    {
        nav->clear();
        ServiceRegistry::instance()->clear();
        g_closed.clear();
        FormProbe::made = 0;
    }

    // The route names its screen's controller: the navigator makes it right after the binding,
    // keeps it on the route and hands it to the mirror, which creates the screen with it.
    void routeHandsItsControllerToTheScreen()
    {
        QSignalSpy changes(nav, &Navigator::stackChanged);
        QVERIFY(pgPushNamed("/Register"));
        // Nothing has looked the controller up yet, so the navigator itself must have made the
        // lazy one during the push.
        QCOMPARE(FormProbe::made, 1);
        auto *form = ServiceRegistry::instance()->find<FormProbe>();
        QCOMPARE(FormProbe::made, 1); // the one made for the screen, not a second
        QCOMPARE(nav->stack().last().controller.data(), form);
        QCOMPARE(changes.last().at(1).toMap().value("controller").value<QObject *>(), form);
        QCOMPARE(nav->routeAt(0).value("controller").value<QObject *>(), form);
        // It leaves with the route.
        pgPushNamed("/");
        // "/" now lies above "/Register". The empty predicate stops at neither, so the removal
        // reaches the form's route and closes its controller.
        pgPushNamedAndRemoveUntil("/Home", {});
        QVERIFY(g_closed.contains("form"));
    }

    // The key must be absent from the route's map, not present with a null value.
    void routeWithoutControllerGivesTheScreenNone()
    {
        QVERIFY(pgPushNamed("/Home"));
        QVERIFY(!nav->routeAt(0).contains("controller"));
        QVERIFY(nav->stack().last().controller.isNull());
    }

    // A "create" registration makes one instance per lookup: the screen gets the instance the
    // route made, the one its arguments went to.
    void everyBookPageGetsItsOwnController()
    {
        pgPushNamed("/Preview", {{"token", "a"}});
        pgPushNamed("/Preview", {{"token", "b"}});
        // The instances are read from the stack because find() on a "create" registration would
        // make yet another one and prove nothing about these two.
        auto *a = qobject_cast<PreviewProbe *>(nav->stack().at(0).controller.data());
        auto *b = qobject_cast<PreviewProbe *>(nav->stack().at(1).controller.data());
        QVERIFY(a && b && a != b);
        QCOMPARE(a->token, QString("a"));
        QCOMPARE(b->token, QString("b"));
    }

    void pushNamedAddsOnTopWithArguments()
    {
        QVERIFY(pgPushNamed("/"));
        QVERIFY(pgPushNamed("/OTP", {{"screenType", "Register"}, {"phone", "0912"}}));
        QCOMPARE(nav->stackNames(), QStringList({"/", "/OTP"}));
        QCOMPARE(nav->currentRoute(), QString("/OTP"));
        QCOMPARE(nav->currentArguments().value("phone").toString(), QString("0912"));
    }

    // A failed push returns false and must leave the stack as it was, without a half-added route.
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

    // All four routes go, the old "/" included, and a new "/" is pushed, so the depth is 1. The
    // registry's put keeps an instance that is already there, so the old splash controller must
    // not get in the way of the new route's.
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

    // Routes are tested from the top down, and the first match is kept: "/OTP" and "/Login" go,
    // "/Home" stays, "/Reader" is put on it. The log stays empty because the two removed routes
    // had no controllers and the one of "/Home" must survive.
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

    // A predicate that is never true also removes the bottom route. The rule that pop keeps the
    // last route doesn't apply here, since a new one takes its place.
    void removeUntilOnNamedRouteWithFalsePredicateClearsStack()
    {
        pgPushNamed("/");
        pgPushNamedAndRemoveUntil("/Home", [](const Route &) { return false; }, {{"offline", true}});
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
        QCOMPARE(nav->currentArguments().value("offline").toBool(), true);
        QCOMPARE(g_closed, QStringList({"splash"}));
    }

    // Called without arguments, the replacement goes to "/Home".
    void replacementSwapsTopForHome()
    {
        pgPushNamed("/Intro");
        pgPushNamedReplacement();
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
    }

    // Replacing "/Home" by itself must do nothing at all: no signal, so the screen isn't rebuilt,
    // and the same controller as before.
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
        // The QPointer turns null when the object is deleted, so the test can watch the deletion
        // without touching a dead object.
        QPointer<PageProbe> first = ServiceRegistry::instance()->find<PageProbe>();
        QCOMPARE(first->token, QString("t1"));
        QVERIFY(pgPop());
        QCOMPARE(g_closed, QStringList({"page t1"}));
        QVERIFY(!ServiceRegistry::instance()->isRegistered<PageProbe>());
        // Closing and unregistering are done when pgPop returns, but the object may be deleted
        // later from the event loop. QTRY_VERIFY keeps that loop running while it waits.
        QTRY_VERIFY(first.isNull());
        QVERIFY(ServiceRegistry::instance()->find<HomeProbe>());
    }

    void bookPagesNeverShareAController()
    {
        pgPushNamed("/Home");
        pgPushNamed("/BooksPageScreen", {{"token", "a"}});
        auto *a = ServiceRegistry::instance()->find<PageProbe>();
        // Pushes by URL instead of by name. The registered binding must still run for it, or there
        // would be no second controller with the token "b"; the route itself stays unnamed.
        pushNewScreen(nullptr, {{"token", "b"}}, QUrl("qrc:/screens/BooksPageScreen.qml"));
        auto *b = ServiceRegistry::instance()->find<PageProbe>();
        QVERIFY(a != b);
        QCOMPARE(b->token, QString("b"));
        QCOMPARE(nav->depth(), 3);
        QVERIFY(nav->currentRoute().isEmpty()); // unnamed
        QCOMPARE(nav->currentArguments().value("token").toString(), QString("b"));
    }

    // pgPop returns false when one route is left, so the stack can't become empty this way.
    void popNeverRemovesLastRoute()
    {
        pgPushNamed("/");
        QVERIFY(!pgPop());
        QCOMPARE(nav->depth(), 1);
    }

    // With the splash on top, signing out puts "/Home" over it. No tab is requested, since this
    // home screen is new.
    void signOutOnSplashPushesHome()
    {
        pgPushNamed("/");
        QSignalSpy tab(nav, &Navigator::homeTabRequested);
        Routing::afterSignOut();
        QCOMPARE(nav->stackNames(), QStringList({"/", "/Home"}));
        QCOMPARE(tab.count(), 0);
    }

    // A "/Home" further down is reused: "/Reader" and "/Login" are popped and the existing screen
    // is asked for tab 0, because it may be showing another one.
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

    // With no "/Home" to go back to, the whole stack is replaced, so Back can't lead to "/Login"
    // or "/Intro".
    void signOutWithoutHomeMakesHomeTheOnlyRoute()
    {
        pgPushNamed("/Intro");
        pgPushNamed("/Login");
        Routing::afterSignOut();
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
    }

    // The first signal argument is the number of routes removed and the second describes the route
    // added. Going from "/", "/Home" to "/", "/Login" must arrive as one signal with 1 and
    // "/Login", not as a pop and a push. A plain pop sends 1 and an empty map.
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
