// A settled purchase reaches the profile: the signed-in tab's figures (books, pages, highlights)
// and the user's profile are fetched again without a pull. In a program of its own: the purchase changes the demo account.

#include "tst_purchase_support.h"

#include "features/checkout/ShoppingCartPayController.h"
#include "features/profile/ProfileBindings.h"
#include "features/profile/ProfileTabController.h"
#include "records/BasketModel.h"

#include <QUrlQuery>

using namespace pagora;

class TestProfileAfterPurchase : public QObject
{
    Q_OBJECT

private:
    test::PurchaseFixture f;

private slots:
    void initTestCase()
    {
        f.ownRoutes << QStringLiteral("/ProfileTab");
        QVERIFY(f.startSignedIn());
    }
    void init()
    {
        f.beginSignedIn();
        f.clearBasket();
    }
    void cleanup() { f.endSignedIn(); }

    void figuresFollowASettledPurchase()
    {
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        auth->checkToken();
        QVERIFY(auth->isLoggedIn());
        profile::ProfileBindings::profileTab();
        auto *tab = shell::ServiceRegistry::instance()->find<profile::ProfileTabController>();
        QVERIFY(f.settle([&] { return tab->extraState() == net::StateStatus::success; }));
        const int highlightsBefore = tab->highlights();
        const int booksBefore = tab->books();

        // The demo account holds every e-book of the small catalogue, so the purchase here extends
        // a rental; what it changes in the figures is made on the service beforehand (a highlight
        // from another device), and it is the settled purchase, not a pull, that brings it.
        int status = 0;
        f.call("POST", QStringLiteral("/api/e-books/%1/pages/0/annotations").arg(f.ownedBookToken()),
               QJsonDocument(QJsonObject{{"type", "highlight"}, {"color", "#ffeb3b"}}).toJson(), &status);
        QCOMPARE(status, 200);
        f.drain(100);
        QCOMPARE(tab->highlights(), highlightsBefore);
        QVERIFY(f.addLine(QStringLiteral("rent_3"), f.rentedBookToken()));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Home"));
        checkout::ShoppingCartPayController pay;
        pay.init(*records::BasketModel::fromJson(f.callJson("GET", QStringLiteral("/api/shopping-cart"))));
        pay.setCouponText(test::StoreProcess::freeCoupon());
        pay.checkCoupon();
        QVERIFY(f.waitFor([&] { return !pay.couponChecking(); }));
        QVERIFY(pay.couponApplied());
        pay.submit();
        QVERIFY(f.waitFor([&] { return !pay.transactionRunning(); }));

        // No pull: the tab shows the new count once the service has answered again.
        QVERIFY(f.settle([&] {
            return tab->extraState() == net::StateStatus::success && tab->highlights() == highlightsBefore + 1;
        }));
        QCOMPARE(tab->books(), booksBefore);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestProfileAfterPurchase)
#include "tst_profile_after_purchase.moc"
