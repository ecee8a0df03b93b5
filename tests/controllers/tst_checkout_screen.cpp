// The checkout sheet in a user's hands, against pagora-store: the basket screen, "ادامه", the
// coupon typed and checked by pressing its button, pay. Whatever the user does with the coupon
// field, the total on the sheet is the amount the service's payment page then charges, and the
// status screen states that amount too.

#include "key_typing.h"
#include "screen_host.h"
#include "tst_purchase_support.h"

#include "support/AmountText.h"
#include "support/FakeProgram.h"

#include "features/basket/ShoppingCartController.h"
#include "features/checkout/PaymentStatusController.h"
#include "features/checkout/ShoppingCartPayController.h"
#include "ui/cpp/Fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

class TestCheckoutScreen : public QObject
{
    Q_OBJECT

    test::PurchaseFixture f;
    basket::ShoppingCartController *basket = nullptr; // owned by the registry
    std::unique_ptr<ScreenHost> host;

    QString text(const QString &name) const
    {
        QQuickItem *item = host->item(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    void press(const QString &name)
    {
        QTRY_VERIFY2(host->shows(name), qPrintable(name));
        host->click(name);
    }

    // The basket screen with what the service holds, and the checkout sheet opened on it.
    void openCheckout()
    {
        if (!host) {
            // In the registry like the route's own, where checkout finds it.
            basket = new basket::ShoppingCartController;
            shell::ServiceRegistry::instance()->put(basket);
            basket->getBasket();
            QVERIFY(f.settle([&] { return basket->screenState() == basket::ShoppingCartController::ScreenState::Success; }));
            host = std::make_unique<ScreenHost>(QStringLiteral("ShoppingCartScreen"), false, basket);
            QVERIFY(host->exposed);
        }
        QTRY_VERIFY(host->shows(QStringLiteral("basketRow")));
        // The continue button takes one press per half second (of the virtual clock).
        f.timers->advance(600);
        press(QStringLiteral("basketContinue"));
        QTRY_VERIFY(host->shows(QStringLiteral("checkoutSheet")));
        QQuickItem *panel = host->item(QStringLiteral("checkoutPanel"));
        QTRY_VERIFY(panel->y() + panel->height() <= host->window->height() + 0.5);
    }

    void closeCheckout()
    {
        QQuickItem *scrim = host->item(QStringLiteral("checkoutScrim"));
        QTest::mouseClick(host->window, Qt::LeftButton, {}, scrim->mapToScene(QPointF(scrim->width() / 2, 10)).toPoint());
        QTRY_VERIFY(!host->item(QStringLiteral("checkoutSheet")));
    }

    // Replaces whatever is in the coupon field by `code`, typed, and presses the check button.
    void typeCoupon(const QString &code, bool check = true)
    {
        press(QStringLiteral("checkoutCoupon"));
        QTRY_VERIFY(host->item(QStringLiteral("checkoutCoupon"))->hasActiveFocus());
        QTest::keyClick(host->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(host->window, Qt::Key_Backspace);
        if (!code.isEmpty())
            test::typeText(host->window, code);
        QCOMPARE(text(QStringLiteral("checkoutCoupon")), code);
        if (!check)
            return;
        auto *controller = basket->checkoutController();
        press(QStringLiteral("checkoutCouponCheck"));
        QVERIFY(f.settle([&] { return !controller->property("couponChecking").toBool(); }));
    }

    // Presses pay; the amount the payment page that the browser was sent to charges.
    qint64 payAndReadCharge()
    {
        const qsizetype before = f.browser.opened.size();
        press(QStringLiteral("checkoutPay"));
        if (!f.settle([&] { return f.browser.opened.size() > before; }))
            return -1;
        const QString page = QString::fromUtf8(f.call("GET", f.browser.opened.last().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("مبلغ قابل پرداخت: <b>(\\d+) تومان")).match(page);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

    // The success screen's amount after that payment.
    qint64 statusScreenAmount()
    {
        checkout::PaymentStatusController status;
        status.setSuccess(true);
        ScreenHost statusHost(QStringLiteral("PaymentStatusScreen"), false, &status);
        if (!statusHost.exposed)
            return -2;
        QQuickItem *amount = nullptr;
        for (int i = 0; i < 500 && !(amount = statusHost.item(QStringLiteral("paymentAmount"))); ++i)
            QTest::qWait(10);
        if (!amount)
            return -3;
        return test::amountOf(amount->property("text").toString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY(f.startSignedIn());
    }
    void init()
    {
        f.beginSignedIn();
        // As the checkout route's binding does: one sheet controller for every opening.
        shell::ServiceRegistry::instance()->put(new checkout::ShoppingCartPayController);
        f.clearBasket();
        f.setProfile(test::profileWith(QStringLiteral("تهران"), QStringLiteral("خیابان کتاب ۱۲"), QStringLiteral("1314567890")));
        // A printed copy, so that the basket carries shipping.
        QVERIFY(f.addLine(QStringLiteral("print"), f.ownedBookToken()));
    }
    void cleanup()
    {
        f.store->setLatency(0);
        if (host)
            QVERIFY2(host->warnings.isEmpty(), qPrintable(host->warnings.join(QLatin1Char('\n'))));
        host.reset();
        basket = nullptr;
        f.endSignedIn();
    }

    void shownTotalIsCharged_data()
    {
        QTest::addColumn<QStringList>("coupons");
        QTest::addColumn<bool>("discounted");
        QTest::newRow("confirmed coupon") << QStringList{test::StoreProcess::validCoupon()} << true;
        QTest::newRow("refused after a confirmed one")
            << QStringList{test::StoreProcess::validCoupon(), test::StoreProcess::expiredCoupon()} << false;
        QTest::newRow("confirmed, then the field emptied")
            << QStringList{test::StoreProcess::validCoupon(), QString()} << false;
        QTest::newRow("500 characters") << QStringList{QString(500, QLatin1Char('K'))} << false;
        QTest::newRow("quote, percent, ampersand, Persian digits")
            << QStringList{QStringLiteral("PA'GO%RA&۲۰")} << false;
    }
    void shownTotalIsCharged()
    {
        QFETCH(QStringList, coupons);
        QFETCH(bool, discounted);
        openCheckout();
        const qint64 full = test::amountOf(text(QStringLiteral("checkoutTotal")));
        QVERIFY(full > 0);
        QVERIFY(test::amountOf(text(QStringLiteral("checkoutTransport"))) > 0);
        for (const QString &coupon : coupons)
            typeCoupon(coupon, !coupon.isEmpty());
        const qint64 shown = test::amountOf(text(QStringLiteral("checkoutTotal")));
        QCOMPARE(shown < full, discounted);
        QCOMPARE(host->shows(QStringLiteral("checkoutStruckTotal")), discounted);
        if (discounted)
            QCOMPARE(test::amountOf(text(QStringLiteral("checkoutStruckTotal"))), full);
        QCOMPARE(payAndReadCharge(), shown);
        QCOMPARE(statusScreenAmount(), shown);
    }

    // The service is slow to refuse a code; meanwhile the user types the right one and presses
    // again: that press is checked too, and the total and the charge carry its discount.
    void aNewCodePressedWhileAnotherIsCheckedIsCheckedToo()
    {
        openCheckout();
        const qint64 full = test::amountOf(text(QStringLiteral("checkoutTotal")));
        QVERIFY(full > 0);
        QVERIFY(f.store->setLatency(500));
        typeCoupon(test::StoreProcess::expiredCoupon(), false);
        press(QStringLiteral("checkoutCouponCheck"));
        QVERIFY(basket->checkoutController()->property("couponChecking").toBool());
        typeCoupon(test::StoreProcess::validCoupon(), false);
        press(QStringLiteral("checkoutCouponCheck"));
        QVERIFY(f.settle([&] { return host->shows(QStringLiteral("checkoutStruckTotal")); }));
        QVERIFY(f.settle([&] { return !basket->checkoutController()->property("couponChecking").toBool(); }));
        QVERIFY(f.store->setLatency(0));
        const qint64 shown = test::amountOf(text(QStringLiteral("checkoutTotal")));
        QVERIFY(shown < full);
        QCOMPARE(test::amountOf(text(QStringLiteral("checkoutStruckTotal"))), full);
        QCOMPARE(payAndReadCharge(), shown);
    }

    // The system cannot open the payment page: the sheet says so and shows the address, which can
    // be copied; the basket keeps its line.
    void payWithoutBrowserShowsTheAddress()
    {
        // The desktop's opener finds no program for the page.
        test::FakeProgram bin;
        QVERIFY(bin.install(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n"));
        shell::Browser::setInstance(nullptr);

        openCheckout();
        const qint64 shown = test::amountOf(text(QStringLiteral("checkoutTotal")));
        press(QStringLiteral("checkoutPay"));
        QVERIFY(f.settle([&] { return host->shows(QStringLiteral("checkoutNoBrowser")); }));
        const QString address = text(QStringLiteral("checkoutPaymentAddress"));
        QVERIFY2(address.startsWith(f.store->baseUrl() + QStringLiteral("/pay?refId=")), qPrintable(address));
        QVERIFY(host->shows(QStringLiteral("checkoutSheet")));
        QVERIFY(host->shows(QStringLiteral("basketRow")));
        // The address is the payment page, for this amount.
        const QString page = QString::fromUtf8(f.call("GET", QUrl(address).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
        QVERIFY(page.contains(QStringLiteral("مبلغ قابل پرداخت: <b>%1 تومان").arg(shown)));
        // The sheet grows to hold the word and the address, all of it in the window.
        QQuickItem *copy = host->item(QStringLiteral("checkoutCopyAddress"));
        QTRY_VERIFY(copy->mapToScene(QPointF(0, copy->height())).y() <= host->window->height());
        host->shoot(qEnvironmentVariable("PAGORA_SHOT_DIR"), QStringLiteral("checkout-no-browser"), false);
        f.timers->advance(600);
        press(QStringLiteral("checkoutCopyAddress"));
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
    }

    // A payment given up on the payment page: back from the status screen, the basket shows the
    // lines the service put back, and paying again charges the same.
    void backFromACancelledPaymentShowsTheBasketAgain()
    {
        openCheckout();
        const qint64 shown = test::amountOf(text(QStringLiteral("checkoutTotal")));
        QCOMPARE(payAndReadCharge(), shown);
        QTRY_VERIFY(!host->item(QStringLiteral("checkoutSheet")));
        QVERIFY(host->shows(QStringLiteral("basketRow")));
        const QString refId = QUrlQuery(f.browser.opened.last()).queryItemValue(QStringLiteral("refId"));
        int status = 0;
        f.call("POST", QStringLiteral("/pay/confirm"),
               QJsonDocument(QJsonObject{{"refId", refId}, {"action", "cancel"}}).toJson(), &status);
        QCOMPARE(status, 303);

        checkout::PaymentStatusController failed;
        failed.setSuccess(false);
        {
            ScreenHost statusHost(QStringLiteral("PaymentStatusScreen"), false, &failed);
            QVERIFY(statusHost.exposed);
            QTRY_VERIFY(statusHost.shows(QStringLiteral("paymentBackToBasket")));
            f.timers->advance(600);
            statusHost.click(QStringLiteral("paymentBackToBasket"));
        }
        QVERIFY(f.settle([&] { return !basket->isLoading(); }));
        QTRY_VERIFY(host->shows(QStringLiteral("basketRow")));
        QCOMPARE(test::amountOf(text(QStringLiteral("basketPrice"))) > 0, true);
        openCheckout();
        QCOMPARE(test::amountOf(text(QStringLiteral("checkoutTotal"))), shown);
        QCOMPARE(payAndReadCharge(), shown);
    }

    // The service refuses to take a line out: the line shows again with a word, and checkout
    // charges what the service holds.
    void refusedRemovalShowsTheLineAgain()
    {
        openCheckout();
        const qint64 shown = test::amountOf(text(QStringLiteral("checkoutTotal")));
        closeCheckout();
        QVERIFY(f.store->forceStatus(QStringLiteral("remove"), 500, 1));
        press(QStringLiteral("basketDelete"));
        QVERIFY(f.settle([&] { return !basket->removing() && !basket->isLoading(); }));
        QTRY_VERIFY(host->shows(QStringLiteral("basketRow")));
        QVERIFY(!f.toasts.isEmpty());
        openCheckout();
        QCOMPARE(test::amountOf(text(QStringLiteral("checkoutTotal"))), shown);
        QCOMPARE(payAndReadCharge(), shown);
    }

    // A coupon typed but never checked is not charged either.
    void uncheckedCouponIsNotCharged()
    {
        openCheckout();
        const qint64 full = test::amountOf(text(QStringLiteral("checkoutTotal")));
        typeCoupon(test::StoreProcess::validCoupon(), false);
        QCOMPARE(test::amountOf(text(QStringLiteral("checkoutTotal"))), full);
        QCOMPARE(payAndReadCharge(), full);
    }

    // The coupon of one checkout is gone in the next: the field is empty, nothing ticked, and
    // the total and the charge are without it.
    void nextCheckoutStartsWithoutTheCoupon()
    {
        openCheckout();
        const qint64 full = test::amountOf(text(QStringLiteral("checkoutTotal")));
        typeCoupon(test::StoreProcess::validCoupon());
        QVERIFY(test::amountOf(text(QStringLiteral("checkoutTotal"))) < full);
        closeCheckout();
        openCheckout();
        QCOMPARE(text(QStringLiteral("checkoutCoupon")), QString());
        QCOMPARE(host->item(QStringLiteral("checkoutCouponMark"))->property("source").toUrl(),
                 QUrl(QStringLiteral("qrc:/assets/icons/refresh.svg")));
        QCOMPARE(test::amountOf(text(QStringLiteral("checkoutTotal"))), full);
        QVERIFY(!host->shows(QStringLiteral("checkoutStruckTotal")));
        QCOMPARE(payAndReadCharge(), full);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestCheckoutScreen)
#include "tst_checkout_screen.moc"
