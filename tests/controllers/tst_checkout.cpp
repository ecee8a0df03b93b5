// The checkout sheet's controller: shipping details, coupon, amounts, the one-transaction guard,
// the address table, and what a payment answer leads to (the browser on the payment page, or the
// library). Against pagora-store, and against a tiny server where the answer's shape matters.

#include "tst_purchase_support.h"

#include "features/checkout/ShoppingCartPayController.h"

#include <QSignalSpy>
#include <QUrlQuery>

using namespace pagora;
using checkout::ShoppingCartPayController;

namespace {

// The parse result is dereferenced without a check, so pass only JSON the model accepts. An object
// without a total is still fine, as the "no total" row of amounts_data shows.
records::BasketModel basketOf(const QJsonObject &json)
{
    return *records::BasketModel::fromJson(json);
}

// The token is built from the kind, so two lines of one kind share it: {"ebook", "ebook"} gives
// "o-ebook" twice.
QJsonObject order(const QString &kind)
{
    return {{"type", kind}, {"token", "o-" + kind}, {"price", 1000}, {"book", QJsonObject{{"title", "t"}, {"token", "b"}}}};
}

// The amounts are taken as given and not added up from the orders: one ebook priced 1000 still
// comes with the default total of 2000. Tests that check amounts therefore pass their own.
QJsonObject basketJson(const QStringList &kinds, const QJsonObject &amounts = {{"total", 2000}})
{
    QJsonArray orders;
    for (const QString &kind : kinds)
        orders.append(order(kind));
    // Starting from the amounts keeps a key the caller left out absent from the basket, which is
    // not the same as sending it as 0. An "orders" key among them would be replaced by the next
    // line.
    QJsonObject json = amounts;
    json.insert("orders", orders);
    return json;
}

} // namespace

// Each test starts out talking to the store. Those that call useFake move the whole process over
// to the small server, and cleanup moves it back, so a test must not count on the address the one
// before it used.
class TestCheckout : public QObject
{
    Q_OBJECT

    test::PurchaseFixture f;
    // One server serves the whole class, so its request log would carry over from test to test if
    // it were not cleared before use.
    test::MiniHttpServer fake;

    // Clears the log before setting the new answer, because tests count requests and read the
    // first one. The default type suits the gateway page, which is HTML; a basket as answer needs
    // "application/json".
    void useFake(const QByteArray &answer, const QByteArray &type = "text/html")
    {
        fake.clear();
        fake.respondWith(200, answer, type);
        net::ServiceContext::instance().setBaseAddress(fake.baseUrl());
    }

    // Picks the payment requests out of the log, in the order they came. The coupon check goes to
    // /api/shopping-cart/checkout-coupon and so is not counted.
    QList<test::MiniHttpServer::Request> payRequests() const
    {
        QList<test::MiniHttpServer::Request> out;
        for (const auto &r : fake.requests()) {
            // Compared by prefix because the target includes the query, such as ?gateway=ap and
            // the coupon.
            if (r.target.startsWith("/api/shopping-cart/pay"))
                out.append(r);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.startSignedIn());
        QVERIFY(fake.start());
    }
    // Lines added with addLine are held by the service, not by the controller, so the basket is
    // emptied here rather than trusting the previous test to have done it.
    void init()
    {
        f.beginSignedIn();
        f.clearBasket();
    }
    // The address goes back first, so that ending the session and the next test's init deal with
    // the store and not with the small server.
    void cleanup()
    {
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        f.endSignedIn();
    }

    void ebooksOnlyGoStraightToTheTransactionWithAnEmptyProfile()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        ShoppingCartPayController c;
        c.init(basketOf(f.callJson("GET", "/api/shopping-cart")));
        // validateAddress does more than check: when nothing is missing it starts the transaction
        // itself and answers with the text "true". No submit is needed here, as the next line
        // shows.
        QCOMPARE(c.validateAddress(), QString("true"));
        QVERIFY(c.transactionRunning());
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        // The service's gateway page gave a reference; the browser opened the payment page on it.
        QCOMPARE(f.browser.opened.size(), 1);
        const QUrl page = f.browser.opened.first();
        QCOMPARE(page.toString(QUrl::RemoveQuery), f.store->baseUrl() + "/pay");
        const QString refId = QUrlQuery(page).queryItemValue("refId");
        // The store makes up the reference, so only its beginning can be checked here.
        // gatewayReferenceOpensThePaymentPage compares a whole address.
        QVERIFY(refId.startsWith("PG"));
        // What was sent to payment is kept for the status screen.
        QCOMPARE(storage::SettingsStore::instance()->value("SubmitedBasket").toMap().value("orders").toList().size(), 1);
        // The basket stays as it is until the payment is settled.
        QCOMPARE(c.orderCount(), 1);
    }

    // All eight combinations of three fields that are filled or missing. The message names exactly
    // the missing ones, and "true" stands for a payment that is sent.
    void addressTable_data()
    {
        QTest::addColumn<bool>("city");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("postal");
        QTest::addColumn<QString>("message");
        QTest::newRow("no city") << false << true << true << QStringLiteral("شهر را وارد کنید");
        QTest::newRow("no city, no postal code") << false << true << false << QStringLiteral("شهر و کدپستی را وارد کنید");
        QTest::newRow("no city, no address") << false << false << true << QStringLiteral("شهر و ادرس را وارد کنید");
        QTest::newRow("nothing") << false << false << false << QStringLiteral("شهر، ادرس و کدپستی را وارد کنید");
        QTest::newRow("no address") << true << false << true << QStringLiteral("ادرس را وارد کنید");
        QTest::newRow("no address, no postal code") << true << false << false << QStringLiteral("ادرس و کدپستی را وارد کنید");
        QTest::newRow("no postal code") << true << true << false << QStringLiteral("کدپستی را وارد کنید");
        QTest::newRow("all there") << true << true << true << QStringLiteral("true");
    }
    // The basket mixes an ebook with a printed book: one printed line is enough to make the
    // address necessary. The profile uses both an empty and a null QString for missing texts, so
    // both forms are covered.
    void addressTable()
    {
        QFETCH(bool, city);
        QFETCH(bool, address);
        QFETCH(bool, postal);
        QFETCH(QString, message);
        useFake("<script>postRefId('AB12')</script>");
        // Empty texts count as missing, like absent keys.
        f.setProfile(test::profileWith(city ? QStringLiteral("تهران") : QString(""),
                                       address ? QStringLiteral("خیابان کتاب") : QString(),
                                       postal ? QStringLiteral("1314567890") : QString("")));
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"ebook", "print"})));
        c.submit();
        // The last column doubles as the expected outcome: "true" means one pay request and
        // anything else means none.
        const bool sent = message == "true";
        // For a refused address no transaction runs and this wait is over at once. The drain after
        // it leaves time for a request sent by mistake to reach the server before the count.
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        f.drain(100);
        QCOMPARE(payRequests().size(), sent ? 1 : 0);
        if (!sent) {
            // The toast is the table's message with one blank after it. Comparing the whole list
            // also shows that submit speaks only once.
            QCOMPARE(f.toasts, QStringList{message + " "});
            // Qt reads eight hex digits as alpha first, so this is the opaque colour E53935.
            QCOMPARE(shell::ToastModel::instance()->backgroundColor(), QColor("#FFE53935"));
        }
    }

    // No profile is set here, unlike the "nothing" row of the address table, where one exists with
    // empty texts. The answer then asks for the details as a whole instead of naming fields.
    void printedBookWithoutProfileAsksForIt()
    {
        useFake("<script>postRefId('AB12')</script>");
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"print"})));
        QCOMPARE(c.validateAddress(), QStringLiteral("مشخصات خود را وارد کنید"));
        f.drain(100);
        QCOMPARE(payRequests().size(), 0);
    }

    // The server holds its answer back, so the first transaction is still running when the second
    // submit and validateAddress arrive. Without the hold the first could finish early and a
    // second request would be legitimate.
    void payPressedTwiceSendsOneRequest()
    {
        useFake("<script>postRefId('AB12')</script>");
        fake.setHold(true);
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        c.submit();
        // The guard stops a second request but does not change the answer: with the address in
        // order it is still "true".
        QCOMPARE(c.validateAddress(), QString("true"));
        QVERIFY(f.settle([&] { return fake.openRequests() >= 1; }));
        // The first request is already at the server; the extra time is for a second one to show
        // up if the guard let it through.
        f.drain(200);
        QCOMPARE(payRequests().size(), 1);
        // The held answer has to go out before the first transaction can end. Lifting the hold
        // then lets the second round below be answered directly.
        fake.releaseAll();
        fake.setHold(false);
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(f.browser.opened.size(), 1);
        // Usable again once the answer is in.
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        // The log was not cleared in between, so this is the one request from before plus the new
        // one.
        QCOMPARE(payRequests().size(), 2);
    }

    // The page also defines postRefId(i) and calls another function with 'CD34'. Only the quoted
    // argument of the postRefId call may be taken, which gives AB12.
    void gatewayReferenceOpensThePaymentPage()
    {
        useFake("<html><body><script>function postRefId(i){} postRefId('AB12'); x('CD34')</script></body></html>");
        ShoppingCartPayController c;
        QSignalSpy closed(&c, &ShoppingCartPayController::closeRequested);
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        // Comparing the whole list proves a single opening, and on the address the service is set
        // to at that moment.
        QCOMPARE(f.browser.opened, QList<QUrl>{QUrl(fake.baseUrl() + "/pay?refId=AB12")});
        QCOMPARE(closed.count(), 1);
        QVERIFY(f.toasts.isEmpty());
    }

    // An empty refId means the page holds no usable reference.
    void gatewayAnswers_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("refId");
        QTest::newRow("plain") << QByteArray("postRefId('AB12')") << "AB12";
        QTest::newRow("first of two") << QByteArray("postRefId('A1') postRefId('B2')") << "A1";
        QTest::newRow("no reference") << QByteArray("<html>درگاه</html>") << "";
        // A reference without its closing quote is dropped as a whole; the part AB12 is not used.
        QTest::newRow("never closed") << QByteArray("postRefId('AB12") << "";
        QTest::newRow("empty reference") << QByteArray("postRefId('')") << "";
        QTest::newRow("other quote") << QByteArray("postRefId(\"AB12\")") << "";
    }
    void gatewayAnswers()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, refId);
        QCOMPARE(ShoppingCartPayController::refIdOf(QString::fromUtf8(page)), refId);
    }

    // Both the closing and the toast are read once the transaction is over, so the checks below do
    // not fix their order.
    void gatewayPageWithoutReferenceSaysSoAfterClosing()
    {
        useFake("<html><body>درگاه</body></html>");
        ShoppingCartPayController c;
        QSignalSpy closed(&c, &ShoppingCartPayController::closeRequested);
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.toasts, QStringList{QStringLiteral("خطایی رخ داد ")});
        QVERIFY(f.browser.opened.isEmpty());
    }

    // Put in unescaped, "&b=1" would become a second query item and "#x" a fragment. Escaped, the
    // page has one item and no fragment, and decoding gives the text back.
    void referenceStaysOneQueryValue()
    {
        const QUrl page = ShoppingCartPayController::paymentPage("A&b=1 #x");
        QCOMPARE(QUrlQuery(page).queryItemValue("refId", QUrl::FullyDecoded), QString("A&b=1 #x"));
        QCOMPARE(QUrlQuery(page).queryItems().size(), 1);
        QCOMPARE(page.fragment(), QString());
    }

    void failedTransactionShowsNothingAndAllowsAnother()
    {
        // useFake answers with status 200 only, so the failing answer is set up by hand in the
        // same order.
        fake.clear();
        fake.respondWith(500, "oops", "text/plain");
        net::ServiceContext::instance().setBaseAddress(fake.baseUrl());
        ShoppingCartPayController c;
        QSignalSpy closed(&c, &ShoppingCartPayController::closeRequested);
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(closed.count(), 0);
        QVERIFY(f.browser.opened.isEmpty());
        QCOMPARE(c.orderCount(), 1);
    }

    // A basket as JSON in place of a gateway page means there is nothing left to pay: the browser
    // stays shut, and the library is asked to reload once.
    void settledBasketLeadsToTheLibrary()
    {
        useFake(R"({"total": 0, "orders": [], "message": "سفارش شما با موفقیت ثبت شد"})", "application/json");
        shell::Navigator *nav = shell::Navigator::instance();
        // The stack needs /Home below the basket screen, so that the return to it can be seen in
        // the current route.
        nav->pushNamed("/Home");
        nav->pushNamed("/ShoppingCartScreen");
        QSignalSpy tab(nav, &shell::Navigator::homeTabRequested);
        QSignalSpy reload(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested);
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"ebook"})));
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(f.currentRoute(), QString("/Home"));
        QCOMPARE(tab.count(), 1);
        // The first argument of the first signal: the home tab with index 1.
        QCOMPARE(tab.first().first().toInt(), 1);
        QCOMPARE(reload.count(), 1);
        QVERIFY(f.browser.opened.isEmpty());
    }

    // The same ending as with a settled basket, but decided by the store: the coupon brings the
    // amount to nothing.
    void freeCouponSettlesOnTheService()
    {
        const QString book = f.rentedBookToken();
        QVERIFY(f.addLine("rent_3", book));
        shell::Navigator::instance()->pushNamed("/Home");
        QSignalSpy reload(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested);
        ShoppingCartPayController c;
        c.init(basketOf(f.callJson("GET", "/api/shopping-cart")));
        c.setCouponText(test::StoreProcess::freeCoupon());
        c.checkCoupon();
        QVERIFY(f.waitFor([&] { return !c.couponChecking(); }));
        QVERIFY(c.couponApplied());
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(reload.count(), 1);
        QVERIFY(f.browser.opened.isEmpty());
        // Asked from the service, since the controller's own copy would not prove that the order
        // was settled there.
        QCOMPARE(f.callJson("GET", "/api/shopping-cart").value("orders").toArray().size(), 0);
    }

    void couponWithAmpersandAndSpacesIsOneValue()
    {
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"ebook"})));
        // Each special character has a meaning in a query: & separates items, = separates name and
        // value, and + is often read as a blank.
        const QString coupon = QStringLiteral("A&B C+D=1");
        c.setCouponText(coupon);

        // The coupon check sends it in the body.
        useFake(QJsonDocument(basketJson({"ebook"})).toJson(), "application/json");
        c.checkCoupon();
        QVERIFY(f.waitFor([&] { return !c.couponChecking(); }));
        QVERIFY(c.couponApplied());
        QCOMPARE(fake.requests().first().method, QByteArray("PUT"));
        QCOMPARE(fake.requests().first().target, QByteArray("/api/shopping-cart/checkout-coupon"));
        // The whole body is compared, so the code arrives unchanged and with no other field beside
        // it.
        QCOMPARE(QJsonDocument::fromJson(fake.requests().first().body).object(), QJsonObject({{"coupon_code", coupon}}));

        // Confirmed, it goes with the payment as one query value.
        useFake("postRefId('AB12')");
        c.submit();
        QVERIFY(f.waitFor([&] { return !c.transactionRunning(); }));
        QCOMPARE(payRequests().size(), 1);
        const QUrl target(QString::fromLatin1(payRequests().first().target));
        const QUrlQuery query(target);
        // An unescaped & would make three items of it: gateway=ap, coupon_code=A and one starting
        // with B.
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue("gateway"), QString("ap"));
        QCOMPARE(query.queryItemValue("coupon_code", QUrl::FullyDecoded), coupon);
    }

    void couponAppliedOnTheService()
    {
        QVERIFY(f.addLine("ebook", f.rentedBookToken()));
        ShoppingCartPayController c;
        c.init(basketOf(f.callJson("GET", "/api/shopping-cart")));
        QCOMPARE(c.struckTotalText(), QString());
        const QString before = c.totalText();
        c.setCouponText(test::StoreProcess::validCoupon());
        c.checkCoupon();
        // Checked before the event loop runs again, so the flag must be set by checkCoupon itself
        // and not by the answer.
        QVERIFY(c.couponChecking());
        QVERIFY(f.waitFor([&] { return !c.couponChecking(); }));
        QVERIFY(c.couponApplied());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("کد تخفیف اعمال شد ")});
        QCOMPARE(c.struckTotalText(), before);
        QVERIFY(c.totalText() != before);

        c.setCouponText(test::StoreProcess::expiredCoupon());
        c.checkCoupon();
        QVERIFY(f.waitFor([&] { return !c.couponChecking(); }));
        QVERIFY(!c.couponApplied());
        // Refused: the earlier coupon's discount is off the total, as it is off the charge.
        QCOMPARE(c.totalText(), before);
        QCOMPARE(c.struckTotalText(), QString());
    }

    // The total shown is total + total_off + transport_price, so 90000 + 0 + 20000 gives ۱۱۰,۰۰۰.
    // Thousands are grouped in the total but not in the shipping text.
    void amounts_data()
    {
        QTest::addColumn<QJsonObject>("amounts");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("struck");
        QTest::newRow("no discount: one amount") << QJsonObject{{"total", 90000}, {"total_off", 0}, {"transport_price", 20000}}
                                                 << "۲۰۰۰۰" << "۱۱۰,۰۰۰" << "";
        QTest::newRow("no transport price") << QJsonObject{{"total", 5000}} << "۰" << "۵,۰۰۰" << "";
        // No amount the service did not state: neither one made up from the lines nor the size of
        // a negative one.
        QTest::newRow("no total") << QJsonObject{} << "۰" << "" << "";
        QTest::newRow("negative total") << QJsonObject{{"total", -3000}, {"total_off", 0}} << "۰" << "" << "";
        // The shipping text shows the negative price as it came, but no total is made of it: 3000
        // - 500 does not appear as 2500.
        QTest::newRow("negative shipping") << QJsonObject{{"total", 3000}, {"transport_price", -500}} << "-۵۰۰" << "" << "";
        // A fresh checkout starts without a coupon, so the discount is added back: 72000 + 18000 +
        // 0 = 90000, with nothing struck through.
        QTest::newRow("discount left from an earlier coupon goes back")
            << QJsonObject{{"total", 72000}, {"total_off", 18000}, {"transport_price", 0}} << "۰" << "۹۰,۰۰۰" << "";
    }
    void amounts()
    {
        QFETCH(QJsonObject, amounts);
        QFETCH(QString, transport);
        QFETCH(QString, total);
        QFETCH(QString, struck);
        ShoppingCartPayController c;
        c.init(basketOf(basketJson({"ebook", "ebook"}, amounts)));
        QCOMPARE(c.transportText(), transport);
        QCOMPARE(c.totalText(), total);
        QCOMPARE(c.struckTotalText(), struck);
        // The two go together: a total that cannot be shown has a reason in amountProblem, and one
        // that is shown has none.
        QCOMPARE(c.amountProblem().isEmpty(), !total.isEmpty());
    }

    // Western digits in the profile come out as Persian ones, also inside an address. No basket is
    // set, as these rows depend on the profile alone.
    void shippingRowsShowTheProfile()
    {
        f.setProfile(test::profileWith(QStringLiteral("تهران"), QStringLiteral("پلاک 12"), QStringLiteral("1314567890")));
        ShoppingCartPayController c;
        QCOMPARE(c.city(), QStringLiteral("تهران"));
        QCOMPARE(c.address(), QStringLiteral("پلاک ۱۲"));
        QCOMPARE(c.postalCode(), QStringLiteral("۱۳۱۴۵۶۷۸۹۰"));
        // The controller already exists, so an empty city here shows that it follows later changes
        // to the profile.
        f.setProfile(test::profileWith(QString(), QString(), QString()));
        QCOMPARE(c.city(), QString());
    }

    void editProfileOpensItsAddressTab()
    {
        ShoppingCartPayController c;
        QSignalSpy closed(&c, &ShoppingCartPayController::closeRequested);
        c.editProfile();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.currentRoute(), QString("/EditProfile"));
        // Index 1 is the address tab of the profile editor.
        QCOMPARE(shell::Navigator::instance()->currentArguments().value("index").toInt(), 1);
    }
};

#include "support/QmlTestMain.h"
// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the signals and slots have no meta-object to link against.
PAGORA_TEST_MAIN(TestCheckout)
#include "tst_checkout.moc"
