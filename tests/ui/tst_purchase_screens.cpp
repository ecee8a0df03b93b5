// The purchase screens offscreen, driven by clicks: the basket (lines, layout by width, removal,
// the continue guard, the empty view), the checkout sheet (amounts, pay), the payment status
// forms and order tracking. Controllers run on canned answers; pictures in $PAGORA_SHOT_DIR.

#include "app/composition/AppPages.h"
#include "features/basket/ShoppingCartController.h"
#include "features/checkout/PaymentStatusController.h"
#include "features/checkout/ShoppingCartPayController.h"
#include "features/orders/OrderTrackingController.h"
#include "shell/Browser.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/Translate.h"
#include "shell/VirtualTimers.h"
#include "storage/SettingsStore.h"
#include "ui/cpp/Fonts.h"
#include "support/StillItem.h"

#include <QGuiApplication>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules have to be named here, or the imports in the Host's QML and in the
// screens would not resolve.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;

namespace {

// One order line as the service would send it. Both tokens derive from the kind, so two lines of
// the same kind share "order-ebook" and a removal by token would take both; a test that needs
// several of one kind sets its own tokens.
QJsonObject line(const QString &kind, const QString &title, int price)
{
    return {{"type", kind},
            {"token", "order-" + kind},
            {"price", price},
            {"book",
             QJsonObject{{"title", title},
                         {"token", "book-" + kind},
                         {"price", price},
                         {"ebook_price", price},
                         {"rent_6_price", price / 2},
                         {"authors", QJsonArray{QJsonObject{{"title", QStringLiteral("مریم کاظمی")}},
                                                QJsonObject{{"title", QStringLiteral("علی رضایی")}}}}}}};
}

// The amounts agree with each other: 80,000 + 100,000 = 180,000, less 36,000 off gives the total
// of 144,000. Shipping of 20,000 is separate, so the checkout sheet shows 164,000 with the
// discount and 200,000 without it.
QJsonObject demoBasket()
{
    return {{"total", 144000},
            {"total_off", 36000},
            {"transport_price", 20000},
            {"orders", QJsonArray{line("ebook", QStringLiteral("مبانی آمار و احتمال برای دانشجویان علوم انسانی"), 80000),
                                  line("print", QStringLiteral("شیمی آلی"), 100000)}}};
}

// Canned answers; a removal can be held open to look at the screen meanwhile.
class FakeCart : public shell::ShoppingCartRepository
{
public:
    // Kept as JSON and parsed anew for each answer, so a test can change amounts or lines before
    // the controller asks.
    QJsonObject basket = demoBasket();
    // The page the gateway answers with; its AB12 is what checkoutPaysAndCloses looks for in the
    // opened address.
    QString gatewayPage = QStringLiteral("<script>postRefId('AB12')</script>");
    bool holdRemovals = false;
    // QPromise can be moved but not copied, so shared pointers let the list hold the promises.
    QList<std::shared_ptr<QPromise<net::Result<records::BasketModel>>>> held;
    // Lets a test prove that a press on pay sent nothing, or exactly one request.
    int gatewayCalls = 0;

    // The future is already finished when returned. The JSON must be one that fromJson accepts,
    // since its result is dereferenced directly.
    static QFuture<net::Result<records::BasketModel>> ready(const QJsonObject &json)
    {
        return QtFuture::makeReadyFuture(net::Result<records::BasketModel>::ok(*records::BasketModel::fromJson(json)));
    }
    QFuture<net::Result<records::BasketModel>> getBasket() override { return ready(basket); }
    QFuture<net::Result<records::BasketModel>> addToBasket(const QString &, const QString &) override { return ready(basket); }
    // The line leaves the canned basket at once, even when the answer is held; only the caller's
    // future stays open. "total" and "total_off" are not recalculated, so after a removal they
    // still describe the old lines.
    QFuture<net::Result<records::BasketModel>> removeFromBasket(const shell::BaseTokenIdCommand &command) override
    {
        QJsonArray rest;
        for (const QJsonValue &o : basket.value("orders").toArray()) {
            if (o["token"].toString() != command.token)
                rest.append(o);
        }
        basket.insert("orders", rest);
        if (!holdRemovals)
            return ready(basket);
        auto promise = std::make_shared<QPromise<net::Result<records::BasketModel>>>();
        // Marks the future as started but unfinished, which is how the controller sees a removal
        // under way.
        promise->start();
        held.append(promise);
        return promise->future();
    }
    // Each held removal is answered with the basket as it stands now, so after two removals both
    // answers lack both lines.
    void releaseRemovals()
    {
        for (auto &p : held) {
            p->addResult(net::Result<records::BasketModel>::ok(*records::BasketModel::fromJson(basket)));
            p->finish();
        }
        // A promise must not be finished twice, so a later release starts from an empty list.
        held.clear();
    }
    // The coupon is ignored: the discount a test sees after the check is the "total_off" already
    // in the canned basket.
    QFuture<net::Result<records::BasketModel>> checkCoupon(const shell::CouponCodeCommand &) override { return ready(basket); }
    QFuture<net::Result<QVariant>> gateway(const shell::CouponCodeCommand &) override
    {
        ++gatewayCalls;
        return QtFuture::makeReadyFuture(net::Result<QVariant>::ok(QVariant(gatewayPage)));
    }
};

// Only the fetch is replaced; the canned JSON still goes through the real decode(), so field names
// and state words are tested with it.
class FakeOrders : public orders::OrderTrackingRepositoryImp
{
public:
    QFuture<net::Result<QList<records::Paymentable>>> getOrderTracking() override
    {
        // In the first payment the lines add up to 45,000 + 55,000 = 100,000, and 10,000 off
        // leaves its total of 90,000. The second payment has neither "total_off" nor
        // "transport_price", which covers answers that omit them.
        const QByteArray json = R"({"data": [
          {"created_at": "2026-03-01T09:05:00", "total": 90000, "total_off": 10000, "transport_price": 0,
           "orders": [{"type": "rent_6", "state": "canceled_req", "price": 45000, "original_price": 45000,
                       "book": {"title": "آمار توصیفی", "publisher_title": "انتشارات پاگورا"}},
                      {"type": "print", "state": "payed", "price": 55000, "original_price": 55000,
                       "book": {"title": "شیمی آلی", "publisher_title": "نشر دانشگاهی"}}]},
          {"created_at": "2026-02-10T18:30:00", "total": 50000,
           "orders": [{"type": "ebook", "state": "sent_ebook", "price": 50000, "original_price": 50000,
                       "book": {"title": "منطق", "publisher_title": "نشر نو"}}]}]})";
        return QtFuture::makeReadyFuture(net::Result<QList<records::Paymentable>>::ok(
            *OrderTrackingRepositoryImp::decode(QJsonDocument::fromJson(json).object())));
    }
};

// Stands in for the system browser: it notes each address and reports success, so nothing opens
// outside the test.
class RecordingBrowser : public shell::Browser
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// A real window with the application's theme and right-to-left mirroring, into which a screen is
// loaded with its controller. Tests declare it after the controller, so the scene is destroyed
// before the object its bindings read.
class Host
{
public:
    Host(int width, bool dark, int height = 860)
    {
        // The theme flag is written for light as well as dark, so a row does not depend on the
        // default. Mirroring is inherited by children, which carries it into whatever the Loader
        // shows.
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Pagora.Ui\n"
            "ApplicationWindow {\n"
            "  visible: true\n"
            "  Material.theme: PgColors.isDark ? Material.Dark : Material.Light\n"
            "  Material.primary: \"#FF7C09\"; Material.accent: \"#FF7C09\"\n"
            "  Material.background: PgColors.backgroundColor\n"
            "  Material.foreground: PgColors.isDark ? \"#FFE8E1E6\" : \"#FF1D1B1E\"\n"
            "  color: PgColors.backgroundColor\n"
            "  font.family: \"IranSansNum\"\n"
            "  Component.onCompleted: PgColors.isDark = ") + (dark ? "true" : "false") + "\n"
            "  LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            "  function show(url, props) { loader.setSource(url, props) }\n"
            "  Loader { id: loader; objectName: \"screenLoader\"; anchors.fill: parent }\n}\n";
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before loadData(), so warnings raised while the window itself loads are
        // collected too.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        engine.loadData(qml, QUrl(QStringLiteral("qrc:/tst_purchase_screens/Host.qml")));
        // value(0) gives null for an empty list, so QML that fails to load leaves window null; the
        // other methods need a window.
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return;
        window->resize(width, height);
        // Stored instead of checked, because the QTest check macros return from the function they
        // stand in and cannot fail a test from a constructor.
        exposed = QTest::qWaitForWindowExposed(window);
    }

    // True when the Loader holds an item after the call; a screen that fails to load gives false,
    // with the reason in warnings. A "controller" entry in extra is overwritten by the argument.
    bool show(const QString &screen, QObject *controller, const QVariantMap &extra = {})
    {
        QVariantMap props = extra;
        props.insert("controller", QVariant::fromValue(controller));
        // A function written in QML takes its arguments as QVariant, so both have to be wrapped as
        // such for the call to match.
        QMetaObject::invokeMethod(window, "show",
                                  Q_ARG(QVariant, QVariant(app::AppPages::featureScreen(screen))),
                                  Q_ARG(QVariant, QVariant(props)));
        QQuickItem *loader = window->findChild<QQuickItem *>("screenLoader");
        return loader && loader->property("item").value<QQuickItem *>();
    }

    // Finds an item whether or not it is visible. Tests therefore ask isVisible() for "present but
    // hidden", and use a null result for "not there at all".
    QQuickItem *find(const QString &name) const { return findIn(window->contentItem(), name); }
    // Unlike find(), this lists visible items only, so its size is the number of rows or blocks
    // that are not hidden.
    QList<QQuickItem *> findAll(const QString &name) const
    {
        QList<QQuickItem *> out;
        collect(window->contentItem(), name, out);
        return out;
    }
    // Depth first, an item before its children: with several rows of the same name, the first in
    // child order wins.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
    {
        // isVisible() already takes hidden ancestors into account, so the contents of a hidden
        // parent are left out as well.
        if (item->objectName() == name && item->isVisible())
            out.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, name, out);
    }

    // A check that fails here leaves this helper only: the test is marked as failed, yet its next
    // line still runs.
    void click(const QString &name) const
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        // Pressed where it comes to rest: sheets and dialogs slide and fade in.
        QVERIFY2(test::waitUntilStill(window, item), qPrintable(name + QStringLiteral(" shown and at rest")));
        // Scene coordinates are window coordinates, so the item's centre can be clicked directly.
        QTest::mouseClick(window, Qt::LeftButton, {}, test::sceneCentreOf(item).toPoint());
    }

    // A missing item yields its name in the text, so the failing comparison says which item was
    // not found.
    QString text(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // Owns the root object, and with it the window that the pointer below refers to.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    bool exposed = false;
    // The QML warnings gathered so far; most tests end by requiring that there are none.
    QStringList warnings;
};

} // namespace

// Each test builds a controller on canned answers, shows a screen in a Host and checks items by
// objectName. The process-wide instances (timers, browser, settings, navigator, services) are
// swapped or cleared around the tests, so no state passes from one to the next.
class TestPurchaseScreens : public QObject
{
    Q_OBJECT

    shell::VirtualTimers timers;
    // Made anew in init() for each data row, so values stored by one row are not in the next row's
    // store object.
    std::unique_ptr<storage::SettingsStore> settings;
    RecordingBrowser browser;
    // Empty unless the environment names a folder; shoot() then does nothing.
    QString shotDir;

    void shoot(const Host &host, const QString &name, bool dark)
    {
        if (shotDir.isEmpty())
            return;
        QTest::qWait(50);
        // The theme and width are part of the name, so data rows do not overwrite each other:
        // "basket-light-650.png" beside "basket-dark-651.png".
        const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(shotDir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(host.window->width());
        QVERIFY(host.window->grabWindow().save(file));
    }

    // Lets the entrance animations finish (they run on the window's clock).
    void settle(Host &host)
    {
        QTest::qWait(800);
        Q_UNUSED(host);
    }

private slots:
    void initTestCase()
    {
        // The Host's window asks for its font by family name, so the fonts have to be registered
        // before a window exists.
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        // The expected texts below are Persian, so this language must be loaded before a screen is
        // shown.
        shell::Translate::instance()->load(QStringLiteral("fa"));
        // From here until cleanupTestCase() the process-wide timers and browser are members of
        // this test object.
        shell::Timers::setInstance(&timers);
        shell::Browser::setInstance(&browser);
    }
    void cleanupTestCase()
    {
        // The instances are withdrawn while the members still exist, so no pointer to a destroyed
        // object stays behind.
        shell::Browser::setInstance(nullptr);
        shell::Timers::setInstance(nullptr);
    }

    // Runs before each data row. The routes are set again after clear(), because the checkout
    // sheet is opened through them.
    void init()
    {
        settings = std::make_unique<storage::SettingsStore>();
        storage::SettingsStore::setInstance(settings.get());
        shell::Navigator::instance()->clear();
        shell::Navigator::instance()->setRoutes(app::AppPages::pages());
        // The browser lives as long as the test class, so addresses from an earlier test would
        // spoil the counts.
        browser.opened.clear();
    }
    // Runs once the test's own Host and controller are gone. The store is withdrawn as the
    // instance before it is destroyed, so nothing can reach a dead one.
    void cleanup()
    {
        shell::Navigator::instance()->clear();
        // Removes the pay controller a checkout test has put there, so that the next test does not
        // get one with an old basket.
        shell::ServiceRegistry::instance()->clear();
        storage::SettingsStore::setInstance(nullptr);
        settings.reset();
    }

    void basketLists_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // The two widths lie on either side of the layout's limit: 650 still has rows 170 high,
        // 651 has rows of 180.
        QTest::newRow("light 650") << false << 650;
        QTest::newRow("dark 651") << true << 651;
    }
    void basketLists()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        auto cart = std::make_shared<FakeCart>();
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        // Although the answer is ready at once, the state is awaited, which also allows for
        // delivery through the event loop.
        QTRY_VERIFY(controller.screenState() == basket::ShoppingCartController::ScreenState::Success);
        Host host(width, dark);
        QVERIFY(host.window && host.exposed);
        // On failure the collected QML warnings become the message, since show() itself returns
        // just false.
        QVERIFY2(host.show("ShoppingCartScreen", &controller), qPrintable(host.warnings.join('\n')));
        QTRY_COMPARE(host.findAll("basketRow").size(), 2);
        QCOMPARE(host.text("basketBarTitle"), QStringLiteral("سبد خرید"));
        // first() and last() follow the child order of the scene: the ebook line is the first in
        // the basket, the printed one the last.
        QCOMPARE(host.findAll("basketKind").first()->property("text").toString(), QStringLiteral("خرید ایبوک"));
        QCOMPARE(host.findAll("basketPrice").last()->property("text").toString(), QStringLiteral("۱۰۰,۰۰۰"));
        QCOMPARE(host.findAll("basketAuthors").first()->property("text").toString(),
                 QStringLiteral("مریم کاظمی, علی رضایی"));
        QVERIFY(host.find("basketContinue")->isVisible());
        QCOMPARE(host.find("basketContinue")->width(), 450.0);
        QCOMPARE(host.find("basketContinue")->height(), 44.0);
        QCOMPARE(host.find("basketBar")->height(), 65.0);
        QCOMPARE(host.findAll("basketRow").first()->height(), width > 650 ? 180.0 : 170.0);
        // Right to left: the cover sits at the right of its row.
        QQuickItem *row = host.findAll("basketRow").first();
        QQuickItem *cover = Host::findIn(row, "basketCover");
        // The point (0, 0) is the cover's left edge; with mirroring it must fall in the right half
        // of the row.
        QVERIFY(cover->mapToScene(QPointF(0, 0)).x() > row->width() / 2);
        settle(host);
        shoot(host, "basket", dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    // The third layout, well above the 650 limit: content of fixed width, taller rows and a cover
    // spanning six columns.
    void basketLayoutAt1300()
    {
        auto cart = std::make_shared<FakeCart>();
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        Host host(1300, false);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), 2);
        QCOMPARE(host.find("basketContent")->width(), 680.0);
        QCOMPARE(host.findAll("basketRow").first()->height(), 210.0);
        QCOMPARE(Host::findIn(host.findAll("basketRow").first(), "basketCover")->property("columns").toInt(), 6);
    }

    // Follows one removal from the click through the repository to the screen and to the basket
    // count in ShopState, which must go from 1 to 0 with it.
    void removingTheOnlyLineShowsTheEmptyView()
    {
        auto cart = std::make_shared<FakeCart>();
        // Only the lines are replaced; the demo totals stay, as this test does not look at
        // amounts.
        cart->basket.insert("orders", QJsonArray{line("ebook", QStringLiteral("منطق"), 50000)});
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        Host host(650, false);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), 1);
        QCOMPARE(shell::ShopState::instance()->basketCount(), 1);
        host.click("basketDelete");
        // The empty view is part of the scene from the start, so its visibility is awaited, not
        // its existence.
        QTRY_VERIFY(host.find("basketEmpty")->isVisible());
        QVERIFY(!host.find("basketContinue")->isVisible());
        QCOMPARE(shell::ShopState::instance()->basketCount(), 0);
        QCOMPARE(host.text("basketEmptyText"),
                 QStringLiteral("سبدخرید شما خالی است. کتابهای انتخاب شده شما در این قسمت نمایش داده میشوند\n"
                                "برای بارگذاری مجدد، صفحه را پایین بکشید"));
        shoot(host, "basket-empty", false);
    }

    // While a removal is unanswered, a press on continue must not open the checkout sheet; once
    // the answer is in, the same press must.
    void continueWaitsForARemovalAndOpensTheSheet()
    {
        auto cart = std::make_shared<FakeCart>();
        cart->holdRemovals = true;
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        Host host(650, false);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), 2);
        controller.removeFromBasket(1);
        QVERIFY(controller.removing());
        host.click("basketContinue");
        // That something does not happen cannot be awaited, so a short fixed time is given for a
        // sheet to appear wrongly.
        QTest::qWait(100);
        QVERIFY(!host.find("checkoutSheet"));
        cart->releaseRemovals();
        QTRY_VERIFY(!controller.removing());
        QTest::qWait(600); // the button takes one press per 500 ms
        host.click("basketContinue");
        QTRY_VERIFY(host.find("checkoutSheet"));
        QVERIFY(host.warnings.isEmpty());
    }

    void checkoutSheet_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 650") << false << 650;
        QTest::newRow("dark 651") << true << 651;
    }
    // Uses the demo basket, whose printed book needs shipping, with no user profile stored. That
    // allows both the amounts and the refusal to pay to be checked in one pass.
    void checkoutSheet()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        auto cart = std::make_shared<FakeCart>();
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        // The sheet's controller comes through the route table's binding; its repository is the
        // canned one here.
        shell::ServiceRegistry::instance()->put(new checkout::ShoppingCartPayController(cart));
        Host host(width, dark);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), 2);
        QTest::qWait(600);
        host.click("basketContinue");
        QTRY_VERIFY(host.find("checkoutSheet"));
        QTest::qWait(400);
        // Opened, the sheet shows the basket as charged without a coupon; the service's answer to
        // the coupon check brings the discount.
        QCOMPARE(host.text("checkoutTotal"), QStringLiteral("۲۰۰,۰۰۰"));
        // The struck amount exists in the sheet but is hidden while there is no discount to show.
        QVERIFY(!host.find("checkoutStruckTotal")->isVisible());
        host.click("checkoutCouponCheck");
        QTRY_VERIFY(host.find("checkoutStruckTotal")->isVisible());
        // 144,000 + 20,000 shipping = 164,000; the struck figure keeps 180,000 + 20,000 = 200,000.
        QCOMPARE(host.text("checkoutTotal"), QStringLiteral("۱۶۴,۰۰۰"));
        QCOMPARE(host.text("checkoutStruckTotal"), QStringLiteral("۲۰۰,۰۰۰"));
        QVERIFY(host.find("checkoutStrike")->isVisible());
        QCOMPARE(host.find("checkoutStrike")->height(), 2.0);
        // Shipping is expected without the thousands separator the totals have.
        QCOMPARE(host.text("checkoutTransport"), QStringLiteral("۲۰۰۰۰"));
        // No profile: each shipping row offers the profile editor.
        QVERIFY(host.find("checkoutCityEdit")->isVisible());
        QCOMPARE(host.find("checkoutCityEdit")->width(), 90.0);
        QCOMPARE(host.find("checkoutPay")->height(), 50.0);
        shoot(host, "checkout", dark);

        // A printed book without a profile: nothing is sent.
        host.click("checkoutPay");
        // Leaves time for an unwanted request before the count is compared with zero.
        QTest::qWait(100);
        QCOMPARE(cart->gatewayCalls, 0);
        QVERIFY(host.warnings.isEmpty());
    }

    // A basket answer with amounts that cannot be right: the sheet states the service's own total
    // (with its shipping) or a word that it has none, never a sum of its own.
    void checkoutStatesOnlyTheServiceTotal_data()
    {
        QTest::addColumn<QJsonObject>("amounts");
        QTest::addColumn<QList<int>>("linePrices");
        // An empty text stands for "no amount can be shown", and the checks below turn on it.
        QTest::addColumn<QString>("total");
        // The service's 70,000 plus 20,000 shipping is 90,000; adding up the lines instead would
        // give 50,000 + 40,000 + 20,000 = 110,000.
        QTest::newRow("lines that do not add up to the total")
            << QJsonObject{{"total", 70000}, {"total_off", 0}, {"transport_price", 20000}} << QList<int>{50000, 40000}
            << QStringLiteral("۹۰,۰۰۰");
        // Summing the lines would give 35,000, whereas the service's 40,000 is expected. Shipping
        // is absent and adds nothing.
        QTest::newRow("a line at a negative price")
            << QJsonObject{{"total", 40000}, {"total_off", 0}} << QList<int>{-5000, 40000} << QStringLiteral("۴۰,۰۰۰");
        QTest::newRow("a negative total") << QJsonObject{{"total", -3000}, {"total_off", 0}} << QList<int>{50000}
                                          << QString();
        // Shipping alone must not be taken for an amount: neither 20,000 nor 70,000 with the line
        // may appear.
        QTest::newRow("no total") << QJsonObject{{"transport_price", 20000}} << QList<int>{50000} << QString();
    }
    void checkoutStatesOnlyTheServiceTotal()
    {
        QFETCH(QJsonObject, amounts);
        QFETCH(QList<int>, linePrices);
        QFETCH(QString, total);
        auto cart = std::make_shared<FakeCart>();
        // Replaces the whole demo basket, so a field that the row leaves out is really absent from
        // the answer.
        cart->basket = amounts;
        QJsonArray orders;
        for (int i = 0; i < linePrices.size(); ++i) {
            QJsonObject order = line("ebook", QStringLiteral("کتاب %1").arg(i + 1), linePrices.at(i));
            // line() would give each of them "order-ebook"; the index keeps the tokens distinct.
            order.insert("token", QStringLiteral("order-%1").arg(i));
            orders.append(order);
        }
        cart->basket.insert("orders", orders);
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        shell::ServiceRegistry::instance()->put(new checkout::ShoppingCartPayController(cart));
        Host host(650, false);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), linePrices.size());
        QTest::qWait(600);
        host.click("basketContinue");
        QTRY_VERIFY(host.find("checkoutSheet"));
        QTest::qWait(400);
        // Either the total or the message about the missing amount is visible, not both.
        QCOMPARE(host.find("checkoutTotal")->isVisible(), !total.isEmpty());
        if (!total.isEmpty())
            QCOMPARE(host.text("checkoutTotal"), total);
        QVERIFY(!host.find("checkoutStruckTotal")->isVisible());
        QCOMPARE(host.find("checkoutAmountProblem")->isVisible(), total.isEmpty());
        if (total.isEmpty())
            QCOMPARE(host.text("checkoutAmountProblem"),
                     QStringLiteral("مبلغ سبد خرید از سرویس دریافت نشد؛ سبد خرید را دوباره باز کنید"));
        // Pay starts a payment only for an amount on screen.
        QCOMPARE(host.find("checkoutPay")->isEnabled(), !total.isEmpty());
        // click() asks for a visible item at rest, not an enabled one, so the press is also sent
        // to a disabled button and must then have no effect.
        host.click("checkoutPay");
        QTRY_COMPARE(browser.opened.size(), total.isEmpty() ? 0 : 1);
        QCOMPARE(cart->gatewayCalls, total.isEmpty() ? 0 : 1);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    // The successful path: with an ebook as the only line, payment goes ahead without a profile,
    // unlike the printed book in checkoutSheet.
    void checkoutPaysAndCloses()
    {
        auto cart = std::make_shared<FakeCart>();
        cart->basket.insert("orders", QJsonArray{line("ebook", QStringLiteral("منطق"), 50000)});
        cart->basket.insert("total_off", 0);
        basket::ShoppingCartController controller(cart);
        controller.getBasket();
        shell::ServiceRegistry::instance()->put(new checkout::ShoppingCartPayController(cart));
        Host host(650, false);
        QVERIFY(host.show("ShoppingCartScreen", &controller));
        QTRY_COMPARE(host.findAll("basketRow").size(), 1);
        QTest::qWait(600);
        host.click("basketContinue");
        QTRY_VERIFY(host.find("checkoutSheet"));
        QTest::qWait(400);
        QVERIFY(!host.find("checkoutStruckTotal")->isVisible());
        host.click("checkoutPay");
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(cart->gatewayCalls, 1);
        // The id from the canned gateway page has to arrive in the query of the address that is
        // opened.
        QCOMPARE(browser.opened.first().query(), QString("refId=AB12"));
        // find() ignores visibility, so this passes only when the sheet has left the scene, not
        // when it is merely hidden.
        QTRY_VERIFY(!host.find("checkoutSheet"));
    }

    void paymentStatus_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("success light 650") << true << false << 650;
        QTest::newRow("success dark 651") << true << true << 651;
        QTest::newRow("failure light 650") << false << false << 650;
        QTest::newRow("failure dark 651") << false << true << 651;
    }
    void paymentStatus()
    {
        QFETCH(bool, success);
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Name and amount reach the screen from the settings store, so they are written before the
        // controller and the screen are made. The key is spelled "SubmitedBasket" and must stay so
        // to match.
        storage::SettingsStore::instance()->setValue("UserInfo", QVariantMap{{"title", QStringLiteral("سارا احمدی")}});
        storage::SettingsStore::instance()->setValue("SubmitedBasket", QVariantMap{{"total", 144000}});
        checkout::PaymentStatusController controller;
        controller.setSuccess(success);
        Host host(width, dark);
        QVERIFY(host.show("PaymentStatusScreen", &controller));
        QTRY_VERIFY(host.find("paymentHeadline"));
        QCOMPARE(host.text("paymentHeadline"),
                 success ? QStringLiteral("پرداخت شما با موفقیت انجام شد") : QStringLiteral("پرداخت شما با مشکل مواجه شد"));
        // Success offers the way to the books; failure offers the basket and support instead.
        QCOMPARE(host.find("paymentShowBooks")->isVisible(), success);
        QCOMPARE(host.find("paymentBackToBasket")->isVisible(), !success);
        QCOMPARE(host.find("paymentSupport")->isVisible(), !success);
        if (success) {
            QCOMPARE(host.text("paymentFullName"), QStringLiteral("سارا احمدی"));
            QCOMPARE(host.text("paymentAmount"), QStringLiteral("۱۴۴,۰۰۰ تومان"));
        }
        // The Host is 860 high by default, so 80% is 688. The factor 1.0 makes it a double, as
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(host.find("paymentTicket")->height(), qRound(860 * 0.8) * 1.0);
        QTest::qWait(1200); // the mark draws itself
        shoot(host, success ? "status-success" : "status-failure", dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }

    // With an empty store the name falls back to a dash and the amount is hidden, while the button
    // to the books stays usable.
    void paymentStatusWithNothingStored()
    {
        checkout::PaymentStatusController controller;
        controller.setSuccess(true);
        Host host(650, false);
        QVERIFY(host.show("PaymentStatusScreen", &controller));
        QTRY_VERIFY(host.find("paymentFullName"));
        QCOMPARE(host.text("paymentFullName"), QStringLiteral("—"));
        QVERIFY(!host.find("paymentAmount")->isVisible());
        QVERIFY(host.find("paymentShowBooks")->isVisible());
    }

    void orderTracking_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 650") << false << 650;
        QTest::newRow("dark 651") << true << 651;
    }
    void orderTracking()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The canned repository is passed in directly, so the service registry plays no part here.
        orders::OrderTrackingController controller(std::make_shared<FakeOrders>());
        controller.fetchOrder();
        QTRY_VERIFY(controller.screenState() == orders::OrderTrackingController::ScreenState::Success);
        // Taller than the default of 860, to give the order cards more room.
        Host host(width, dark, 1000);
        QVERIFY(host.show("OrderTrackingScreen", &controller));
        // At least two blocks, the number of lines in the first payment; blocks of the second may
        // add to it.
        QTRY_VERIFY(host.findAll("orderBlock").size() >= 2);
        QCOMPARE(host.text("ordersBarTitle"), QStringLiteral("پیگیری سفارش\u200cها"));
        // The three invoice lines of the first payment read as a sum: 100,000 less 10,000 is
        // 90,000.
        QCOMPARE(host.findAll("invoiceSum").first()->property("text").toString(), QStringLiteral(" ۱۰۰,۰۰۰ تومان +"));
        QCOMPARE(host.findAll("invoiceOff").first()->property("text").toString(), QStringLiteral(" ۱۰,۰۰۰ تومان -"));
        QCOMPARE(host.findAll("invoicePaid").first()->property("text").toString(), QStringLiteral(" ۹۰,۰۰۰ تومان ="));
        // "rent_6" is shown as a six-month ebook rental and "canceled_req" as a cancellation
        // request.
        QCOMPARE(host.findAll("orderType").first()->property("text").toString(), QStringLiteral("اجاره ایبوک - 6 ماهه"));
        QCOMPARE(host.findAll("orderState").first()->property("text").toString(), QStringLiteral("درخواست کنسلی"));
        // The invoice heading reads on the card in both themes (contrast of 3 or more).
        {
            // Relative luminance: each channel is made linear, then weighted by how bright it
            // looks. With 0.05 added to both sides, black on white gives 1.05 / 0.05 = 21, and
            // equal colours give 1.
            auto luminance = [](const QColor &c) {
                auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
            };
            QQuickItem *heading = host.find("invoiceHeading");
            QVERIFY(heading);
            const QImage picture = host.window->grabWindow();
            // Four pixels left of the heading at half its height, where the card shows and no
            // letter does.
            const QPointF beside = heading->mapToScene(QPointF(-4, heading->height() / 2));
            // Scene coordinates are used as picture coordinates, which holds at a device pixel
            // ratio of 1.
            const QColor ground = picture.pixelColor(beside.toPoint());
            // Taken from the property, because the edge pixels of drawn letters are blended with
            // the ground.
            const QColor ink = heading->property("color").value<QColor>();
            const double a = luminance(ink) + 0.05, b = luminance(ground) + 0.05;
            // Dividing the larger by the smaller makes the check work for dark text on light and
            // the reverse.
            QVERIFY2(std::max(a, b) / std::min(a, b) >= 3.0, qPrintable(ink.name() + " on " + ground.name()));
        }
        shoot(host, "orders", dark);
        // Folding the first card hides its lines and paints its header dark blue.
        const int before = host.findAll("orderBlock").size();
        // find() returns the first toggle, so it is the first payment's card that folds.
        host.click("paymentCardToggle");
        // findAll() counts visible blocks, so the number falls whether folding hides the lines or
        // removes them.
        QTRY_VERIFY(host.findAll("orderBlock").size() < before);
        QCOMPARE(host.find("paymentCardHeader")->property("color").value<QColor>(), QColor("#FF06587E"));
        shoot(host, "orders-folded", dark);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join('\n')));
    }
};

#include "support/QmlTestMain.h"
// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
PAGORA_TEST_MAIN(TestPurchaseScreens)
#include "tst_purchase_screens.moc"
