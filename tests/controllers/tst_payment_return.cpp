// The payment's return link: which links open the status screen, in which form, 1300 ms later;
// what the status screen shows from the settings (also when they are missing); where its
// buttons lead.

#include "tst_purchase_support.h"

#include "features/checkout/PaymentStatusController.h"
#include "shell/AppLinks.h"
#include "shell/PaymentUnderWay.h"

#include <QSignalSpy>

using namespace pagora;
using checkout::PaymentStatusController;

// Drives app links, stored settings and the status controller's buttons, then reads the outcome
// from the route stack, the controller and signal spies. The fixture f is shared by the slots:
// init() starts each test with "/Home" at the bottom of the stack and cleanup() ends it. Pushing
// "/PaymentStatus" makes a PaymentStatusController available in the service registry, so the tests
// push the route first and look the controller up afterwards. The settings test constructs the
// controller directly, after the settings are written.
class TestPaymentReturn : public QObject
{
    Q_OBJECT

    test::PurchaseFixture f;

private slots:
    void init()
    {
        // The route is named before beginTest(), so the fixture already knows of it when the test
        // is set up.
        f.ownRoutes << "/PaymentStatus";
        f.beginTest();
        // The route lists compared below all begin with this entry, and the library button must
        // come back to it.
        shell::Navigator::instance()->pushNamed("/Home");
    }
    void cleanup() { f.endTest(); }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("success");
        QTest::newRow("success") << "pagora://payment_back?result=success" << true << true;
        QTest::newRow("canceled") << "pagora://payment_back?result=canceled" << true << false;
        // A payment_back link without a result still opens the screen, in its failure form.
        QTest::newRow("no query") << "pagora://payment_back" << true << false;
        // The query has to be exactly "result=success". With "&ref=PG1" behind it, or with ref in
        // front as in the next row, the screen opens but reports no success.
        QTest::newRow("success and another parameter") << "pagora://payment_back?result=success&ref=PG1" << true << false;
        QTest::newRow("another parameter first") << "pagora://payment_back?ref=PG1&result=success" << true << false;
        QTest::newRow("other path") << "pagora://library?result=success" << false << false;
        QTest::newRow("path below") << "pagora://payment_back/x?result=success" << false << false;
        // Here the path and query look right, so the row shows that the scheme counts too.
        QTest::newRow("web address") << "http://127.0.0.1/payment_back?result=success" << false << false;
        QTest::newRow("garbage") << "::::" << false << false;
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QFETCH(bool, success);
        shell::AppLinks links;
        // A payment is begun for every row, so the rows differ in nothing but the link.
        shell::PaymentUnderWay::begin(QStringLiteral("PG1"));
        links.openAppLink(link);
        // The two steps pin the delay from both sides: at 1299 the stack is unchanged, and one
        // more makes 1300, when the screen has to be there.
        f.timers->advance(1299);
        QCOMPARE(f.routeNames(), QStringList{"/Home"});
        f.timers->advance(1);
        // A refused link is checked after the full delay as well, since an earlier look could not
        // tell refusal from waiting.
        if (!opens) {
            QCOMPARE(f.routeNames(), QStringList{"/Home"});
            return;
        }
        QCOMPARE(f.routeNames(), QStringList({"/Home", "/PaymentStatus"}));
        auto *status = shell::ServiceRegistry::instance()->find<PaymentStatusController>();
        QVERIFY(status);
        QCOMPARE(status->success(), success);
    }

    void successShowsNameAndAmount()
    {
        storage::SettingsStore::instance()->setValue("UserInfo", QVariantMap{{"title", QStringLiteral("سارا احمدی")}});
        // The total is stored as a plain number. The controller adds the grouping, the Persian
        // digits and the currency word, so 1234500 is expected as three groups.
        storage::SettingsStore::instance()->setValue("SubmitedBasket", QVariantMap{{"total", 1234500}});
        shell::Navigator::instance()->pushNamed("/PaymentStatus", {{"success", true}});
        auto *status = shell::ServiceRegistry::instance()->find<PaymentStatusController>();
        QVERIFY(status->success());
        QCOMPARE(status->fullName(), QStringLiteral("سارا احمدی"));
        QCOMPARE(status->amountText(), QStringLiteral("۱,۲۳۴,۵۰۰ تومان"));
    }

    void missingOrOddSettingsShowWhatIsKnown_data()
    {
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("basket");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        // An invalid QVariant stands for a key that is not written at all, which differs from a
        // key holding an odd value.
        QTest::newRow("both missing") << QVariant() << QVariant() << QString() << QString();
        QTest::newRow("name only") << QVariant(QVariantMap{{"title", "x"}}) << QVariant() << "x" << QString();
        QTest::newRow("no total") << QVariant() << QVariant(QVariantMap{{"orders", QVariantList()}}) << QString() << QString();
        // A total kept as text is not converted: "12" gives an empty amount, not twelve.
        QTest::newRow("total as text") << QVariant() << QVariant(QVariantMap{{"total", "12"}}) << QString() << QString();
        QTest::newRow("not maps") << QVariant("x") << QVariant(5) << QString() << QString();
        // The two settings are judged separately: a title of 5 leaves the name empty while the
        // amount still shows. A total of 0 is a known amount and is written out, unlike a missing
        // one.
        QTest::newRow("title not text") << QVariant(QVariantMap{{"title", 5}}) << QVariant(QVariantMap{{"total", 0}})
                                        << QString() << QStringLiteral("۰ تومان");
    }
    void missingOrOddSettingsShowWhatIsKnown()
    {
        QFETCH(QVariant, user);
        QFETCH(QVariant, basket);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        if (user.isValid())
            storage::SettingsStore::instance()->setValue("UserInfo", user);
        if (basket.isValid())
            storage::SettingsStore::instance()->setValue("SubmitedBasket", basket);
        // Constructed after the settings are in place, so it makes no difference whether they are
        // read at construction or on request.
        PaymentStatusController status;
        QCOMPARE(status.fullName(), name);
        QCOMPARE(status.amountText(), amount);
    }

    void showBooksGoesToTheLibrary()
    {
        shell::Navigator *nav = shell::Navigator::instance();
        nav->pushNamed("/ShoppingCartScreen");
        nav->pushNamed("/PaymentStatus", {{"success", true}});
        // The spies have to exist before showBooks() runs, because a QSignalSpy records only what
        // is emitted after it was made.
        QSignalSpy tab(nav, &shell::Navigator::homeTabRequested);
        QSignalSpy reload(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested);
        QSignalSpy search(shell::ShopState::instance(), &shell::ShopState::storeSearchCloseRequested);
        shell::ServiceRegistry::instance()->find<PaymentStatusController>()->showBooks();
        // Both the status screen and the cart beneath it have to go, not just the top route.
        QCOMPARE(f.routeNames(), QStringList{"/Home"});
        QCOMPARE(tab.count(), 1);
        // The signal's first argument is the tab index, and 1 is the tab expected for the library.
        QCOMPARE(tab.first().first().toInt(), 1);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(search.count(), 1);
    }

    void failureButtons()
    {
        shell::Navigator *nav = shell::Navigator::instance();
        nav->pushNamed("/ShoppingCartScreen");
        nav->pushNamed("/PaymentStatus", {{"success", false}});
        auto *status = shell::ServiceRegistry::instance()->find<PaymentStatusController>();
        QVERIFY(!status->success());
        // Goes back to the cart already on the stack. A second cart pushed on top would make the
        // list three entries long.
        status->backToBasket();
        QCOMPARE(f.routeNames(), QStringList({"/Home", "/ShoppingCartScreen"}));
        // The first visit ended with backToBasket(), so the route is pushed again and the
        // controller is looked up anew instead of using the earlier pointer.
        nav->pushNamed("/PaymentStatus", {{"success", false}});
        shell::ServiceRegistry::instance()->find<PaymentStatusController>()->contactSupport();
        // The support screen is the information screens' route; when it is not there yet nothing moves.
        if (nav->definition("/Support"))
            QCOMPARE(f.currentRoute(), QString("/Support"));
        else
            QCOMPARE(f.currentRoute(), QString("/PaymentStatus"));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestPaymentReturn)
#include "tst_payment_return.moc"
