// The buying road through the real window: the store search (typed, emptied with Backspace,
// typed again, cleared), a book's page and its printed copy, the basket, checkout with shipping
// and the coupon PAGORA20, then OLD10, then none, then PAGORA20 again; pay; the payment page paid through
// pagora-store's own form; the return link handed to the running client by a second start of the
// client; the status screen's amount against what the payment page charged. Then a second
// purchase: two lines, one pressed away; a checkout without the last coupon; given up on the
// payment page and back to the basket, which holds the line again; paid, with the client closed
// meanwhile and started by the system with the return link; and the order list,
// each payment at the amount charged (on screen and as the service lists it).

#include "support/RoadHarness.h"

#include "support/AmountText.h"
#include "support/RecordingBrowser.h"
#include "support/RoadItems.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QProcess>
#include <QQuickWindow>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using namespace pagora;

class TestBuyingRoad : public QObject
{
    Q_OBJECT

    test::RoadHarness road;
    test::RecordingBrowser browser;
    QString bookToken;
    QString bookTitle;

    // A book the user rents: (token, title).
    std::pair<QString, QString> rented;
    qint64 charged = -1;
    qint64 secondCharged = -1;
    QString refId;

    // What the browser gets from the service for a request (the payment page and its form).
    QByteArray browse(const QByteArray &method, const QString &url, const QByteArray &form = {},
                      int *status = nullptr, QByteArray *location = nullptr)
    {
        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request{QUrl(url)};
        if (!form.isEmpty())
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        QNetworkReply *reply = manager.sendCustomRequest(request, method, form);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(15000);
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (location)
            *location = reply->rawHeader("Location");
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    // The system hands the link to a second start of the client, which passes it on and leaves.
    void handLink(const QByteArray &link)
    {
        QProcess second;
        second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        second.start(qEnvironmentVariable("PAGORA_CLIENT_BIN"),
                     {QStringLiteral("--data-dir"), road.dataDir(), QStringLiteral("--service-url"),
                      road.store().baseUrl(), QString::fromUtf8(link)});
        QVERIFY(second.waitForStarted(10000));
        ROAD_VERIFY(road, road.settle([&] { return second.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(second.exitCode(), 0);
    }

    // Pays the page the browser was last sent to, through its own form; the link it returns.
    QByteArray payOnThePage(const QString &action)
    {
        const QString ref = QUrlQuery(browser.opened.last()).queryItemValue(QStringLiteral("refId"));
        int status = 0;
        QByteArray location;
        browse("POST", road.store().baseUrl() + QStringLiteral("/pay/confirm"),
               "refId=" + QUrl::toPercentEncoding(ref) + "&action=" + action.toUtf8(), &status, &location);
        return status == 303 ? location : QByteArray();
    }

    // What the payment page the browser was last sent to charges; -1 when it states nothing.
    qint64 pageCharge()
    {
        const QString html = QString::fromUtf8(browse("GET", browser.opened.last().toString()));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("مبلغ قابل پرداخت: <b>(\\d+) تومان")).match(html);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

    // The "paid" line of the order list's block for the book of that title, shown or not yet.
    QQuickItem *paidOnTheBlockOf(const QString &title)
    {
        for (QQuickItem *block : test::RoadItems::findAll(road.window(), QStringLiteral("orderBlock"))) {
            auto *name = block->findChild<QQuickItem *>(QStringLiteral("orderTitle"));
            if (name && test::RoadItems::textOf(name).contains(title))
                return block->findChild<QQuickItem *>(QStringLiteral("invoicePaid"));
        }
        return nullptr;
    }

    // The header of the highest payment card on screen that is still open.
    QQuickItem *topOpenCardHeader()
    {
        QQuickItem *best = nullptr;
        for (QQuickItem *toggle : test::RoadItems::findAll(road.window(), QStringLiteral("paymentCardToggle"))) {
            QQuickItem *card = toggle;
            while (card && card->objectName() != QLatin1String("paymentCard"))
                card = card->parentItem();
            if (!card || !card->property("expanded").toBool() || !test::RoadItems::isShown(toggle))
                continue;
            if (!best || toggle->mapToScene(QPointF()).y() < best->mapToScene(QPointF()).y())
                best = toggle;
        }
        return best;
    }

private slots:
    void initTestCase()
    {
        shell::Browser::setInstance(&browser);
        ROAD_VERIFY(road, road.startStore());
        ROAD_VERIFY(road, road.startAsNewUser());
        ROAD_VERIFY(road, road.signIn());
        // A book the demo user does not own, sold in print: it comes with shipping.
        QStringList owned;
        for (const QJsonValue &entry : road.service("GET", QStringLiteral("/api/library")).value("data").toArray())
            owned.append(entry["book"]["token"].toString());
        const QJsonArray books =
            road.service("GET", QStringLiteral("/api/search/book/fast?q=&pagination=100")).value("data").toArray();
        for (const QJsonValue &entry : books) {
            const QString token = entry["data"]["token"].toString();
            if (owned.contains(token))
                continue;
            const QJsonObject details = road.service("GET", QStringLiteral("/api/books/") + token);
            const QString title = details.value("title").toString();
            if (bookToken.isEmpty() && details.value("print_price").toInteger(-1) >= 0 && title.size() > 3) {
                bookToken = token;
                bookTitle = title;
            }
        }
        QVERIFY(!bookToken.isEmpty());
        // And a book the user rents, whose rental can be extended.
        for (const QJsonValue &entry : road.service("GET", QStringLiteral("/api/library")).value("data").toArray()) {
            if (entry.toObject().contains(QStringLiteral("expire_at"))) {
                rented = {entry["book"]["token"].toString(), entry["book"]["title"].toString()};
                break;
            }
        }
        QVERIFY(!rented.first.isEmpty());
        // An empty basket, and the shipping details the printed copy needs.
        for (const QJsonValue &o : road.service("GET", QStringLiteral("/api/shopping-cart")).value("orders").toArray())
            road.service("POST", QStringLiteral("/api/shopping-cart/remove/") + o["token"].toString());
    }
    void cleanupTestCase() { shell::Browser::setInstance(nullptr); }

    // A book of two authors: "مشاهده" shows both, inside the window.
    void authorsOfABook()
    {
        QString title;
        for (const QJsonValue &entry :
             road.service("GET", QStringLiteral("/api/search/book/fast?q=&pagination=100")).value("data").toArray()) {
            const QJsonObject details = road.service("GET", QStringLiteral("/api/books/") + entry["data"]["token"].toString());
            if (details.value("authors").toArray().size() >= 2) {
                title = details.value("title").toString();
                break;
            }
        }
        QVERIFY(!title.isEmpty());
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("searchField"), title));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForText(title, 10000));
        ROAD_VERIFY(road, road.click(QStringLiteral("searchRowTitle")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        ROAD_VERIFY(road, road.waitForText(QStringLiteral("مشاهده")));
        ROAD_VERIFY(road, road.click(QStringLiteral("fact_1")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("authorRow")));
        // The sheet has come up.
        road.passTime(600);
        QQuickItem *row = road.item(QStringLiteral("authorRow"));
        const QPointF bottom = row->mapToScene(QPointF(0, row->height()));
        QVERIFY2(bottom.y() <= road.window()->height(),
                 qPrintable(QStringLiteral("%1 in a window %2 high").arg(bottom.y()).arg(road.window()->height())));
        QVERIFY(row->height() >= 40);
        // A press above the sheet closes it.
        ROAD_VERIFY(road, road.click(QStringLiteral("booksPageTitle")));
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("authorRow")));
        ROAD_VERIFY(road, road.click(QStringLiteral("booksPageBack")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Home")));
    }

    void searchFindsTheBook()
    {
        // The store search floats over the library tab.
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab1")));
        ROAD_VERIFY(road, road.typeInto(QStringLiteral("searchField"), bookTitle.left(2)));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("searchRow_0"), 10000));
        road.key(Qt::Key_Backspace, Qt::NoModifier, 2);
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("searchPanel")));
        road.type(bookTitle.left(2));
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("searchRow_0"), 10000));
        ROAD_VERIFY(road, road.click(QStringLiteral("searchAction")));
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("searchPanel")));
        QCOMPARE(road.item(QStringLiteral("searchField"))->property("text").toString(), QString());
        road.type(bookTitle);
        road.passTime(600);
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("searchRow_0"), 10000));
        ROAD_VERIFY(road, road.waitForText(bookTitle));
        ROAD_VERIFY(road, road.click(QStringLiteral("searchRowTitle")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/BooksPageScreen")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("booksPageBody"), 10000));
        QCOMPARE(road.textOf(QStringLiteral("booksPageTitle")), bookTitle);
    }

    void printedCopyIntoTheBasket()
    {
        ROAD_VERIFY(road, road.click(QStringLiteral("mainButton")));
        ROAD_VERIFY(road, road.click(QStringLiteral("buyOption_4")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/ShoppingCartScreen"), 10000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("basketRow"), 10000));
    }

    void checkoutChargesWhatItShows()
    {
        ROAD_VERIFY(road, road.click(QStringLiteral("basketContinue")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("checkoutSheet")));
        ROAD_VERIFY(road, road.waitFor([this] { return test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))) > 0; }));
        const qint64 full = test::amountOf(road.textOf(QStringLiteral("checkoutTotal")));
        QVERIFY(full > 0);
        QVERIFY(test::amountOf(road.textOf(QStringLiteral("checkoutTransport"))) > 0);

        ROAD_VERIFY(road, road.typeInto(QStringLiteral("checkoutCoupon"), test::StoreProcess::validCoupon()));
        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutCouponCheck")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("checkoutStruckTotal"), 10000));
        QVERIFY(test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))) < full);
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("checkoutStruckTotal"))), full);

        // The word that the coupon was applied has gone (a message that comes while one shows is
        // dropped).
        ROAD_VERIFY(road, road.waitForText(QStringLiteral("کد تخفیف اعمال شد")));
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("toast"), 5000));
        ROAD_VERIFY(road, road.clearField(QStringLiteral("checkoutCoupon")));
        road.type(test::StoreProcess::expiredCoupon());
        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutCouponCheck")));
        // The service's refusal, as it words it; the total stays without a discount.
        ROAD_VERIFY(road, road.waitForText(QStringLiteral("مهلت استفاده از این کد تخفیف به پایان رسیده است"), 10000));
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("checkoutStruckTotal"), 10000));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))), full);

        ROAD_VERIFY(road, road.clearField(QStringLiteral("checkoutCoupon")));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))), full);
        QVERIFY(!road.shows(QStringLiteral("checkoutStruckTotal")));

        // PAGORA20 once more, and paid with it: shipping and discount in every amount from here on.
        road.type(test::StoreProcess::validCoupon());
        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutCouponCheck")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("checkoutStruckTotal"), 10000));
        const qint64 discounted = test::amountOf(road.textOf(QStringLiteral("checkoutTotal")));
        QVERIFY(discounted > 0 && discounted < full);
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("checkoutStruckTotal"))), full);
        QVERIFY(road.item(QStringLiteral("checkoutCouponMark"))->property("source").toString().contains(QLatin1String("check")));

        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutPay")));
        ROAD_VERIFY(road, road.waitFor([this] { return !browser.opened.isEmpty(); }, 10000));
        ROAD_VERIFY(road, road.waitForGone(QStringLiteral("checkoutSheet")));
        const QUrl page = browser.opened.last();
        refId = QUrlQuery(page).queryItemValue(QStringLiteral("refId"));
        QCOMPARE(page.toString(QUrl::RemoveQuery), road.store().baseUrl() + QStringLiteral("/pay"));
        // The payment page, as the browser shows it, charges the amount the sheet showed.
        const QString html = QString::fromUtf8(browse("GET", page.toString()));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("مبلغ قابل پرداخت: <b>(\\d+) تومان")).match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        charged = m.captured(1).toLongLong();
        QCOMPARE(charged, discounted);
    }

    void paidAndBackThroughTheLink()
    {
        QVERIFY(!refId.isEmpty());
        int status = 0;
        QByteArray location;
        browse("POST", road.store().baseUrl() + QStringLiteral("/pay/confirm"),
               "refId=" + QUrl::toPercentEncoding(refId) + "&action=pay", &status, &location);
        QCOMPARE(status, 303);
        QCOMPARE(location, QByteArray("pagora://payment_back?result=success"));
        handLink(location);
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/PaymentStatus"), 5000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("paymentAmount")));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("paymentAmount"))), charged);
    }

    // A second purchase after the first: two e-books in, one out; the new checkout has no coupon
    // of the last one; cancelled on the payment page, the basket is there again on coming back;
    // paid, the status screen states what was charged.
    void aSecondPurchase()
    {
        const QString keptToken = rented.first;
        const QString keptTitle = rented.second;
        const QString droppedTitle = bookTitle;
        // Two lines put in from another device: the printed book bought above, again, and a
        // rental of a rented book.
        const QList<std::pair<QString, QString>> lines{{QStringLiteral("print"), bookToken},
                                                       {QStringLiteral("rent_3"), rented.first}};
        for (const std::pair<QString, QString> &kindAndBook : lines) {
            QJsonObject line;
            line.insert(QStringLiteral("type"), kindAndBook.first);
            line.insert(QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), kindAndBook.second}});
            line.insert(QStringLiteral("original_price"), QJsonValue());
            QJsonObject added;
            added.insert(QStringLiteral("orders"), QJsonArray{line});
            QVERIFY(!road.service("POST", QStringLiteral("/api/shopping-cart/add"), added).value("orders").toArray().isEmpty());
        }
        ROAD_VERIFY(road, road.click(QStringLiteral("paymentShowBooks")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Home")));
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab0")));
        ROAD_VERIFY(road, road.click(QStringLiteral("profileMenuRow_basket")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/ShoppingCartScreen"), 10000));
        ROAD_VERIFY(road, road.waitFor([&] { return road.showsText(keptTitle) && road.showsText(droppedTitle); }, 10000));
        // The first line is the one put in first.
        ROAD_VERIFY(road, road.click(QStringLiteral("basketDelete")));
        ROAD_VERIFY(road, road.waitFor([&] { return !road.showsText(droppedTitle); }, 10000));
        QVERIFY(road.showsText(keptTitle));
        // The continue button turns while the service removes the line; the user waits for its label.
        ROAD_VERIFY(road, road.waitFor([&] { return road.textOf(QStringLiteral("basketContinue")) == QStringLiteral("ادامه"); },
                                       10000));

        road.passTime(600);
        ROAD_VERIFY(road, road.click(QStringLiteral("basketContinue")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("checkoutSheet")));
        ROAD_VERIFY(road, road.waitFor([this] { return test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))) > 0; }));
        // The coupon paid with last time is not in the new checkout: an empty field, no tick, no
        // struck-out amount.
        QCOMPARE(road.item(QStringLiteral("checkoutCoupon"))->property("text").toString(), QString());
        QVERIFY(!road.item(QStringLiteral("checkoutCouponMark"))->property("source").toString().contains(QLatin1String("check")));
        QVERIFY(!road.shows(QStringLiteral("checkoutStruckTotal")));
        const qint64 shown = test::amountOf(road.textOf(QStringLiteral("checkoutTotal")));
        const qsizetype before = browser.opened.size();
        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutPay")));
        ROAD_VERIFY(road, road.waitFor([&] { return browser.opened.size() > before; }, 10000));
        QCOMPARE(pageCharge(), shown);

        // Given up on the payment page: back to the basket, which holds the line again.
        const QByteArray cancelled = payOnThePage(QStringLiteral("cancel"));
        QVERIFY(!cancelled.isEmpty() && !cancelled.endsWith("success"));
        handLink(cancelled);
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/PaymentStatus"), 5000));
        ROAD_VERIFY(road, road.click(QStringLiteral("paymentBackToBasket")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/ShoppingCartScreen")));
        ROAD_VERIFY(road, road.waitForText(keptTitle, 10000));
        road.passTime(600);
        ROAD_VERIFY(road, road.click(QStringLiteral("basketContinue")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("checkoutSheet")));
        ROAD_VERIFY(road, road.waitFor([this] { return test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))) > 0; }));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("checkoutTotal"))), shown);
        const qsizetype again = browser.opened.size();
        ROAD_VERIFY(road, road.click(QStringLiteral("checkoutPay")));
        ROAD_VERIFY(road, road.waitFor([&] { return browser.opened.size() > again; }, 10000));
        QCOMPARE(pageCharge(), shown);
        // Paid after the client was closed: the system starts it with the link.
        const QByteArray paid = payOnThePage(QStringLiteral("pay"));
        QCOMPARE(paid, QByteArray("pagora://payment_back?result=success"));
        road.stopClient();
        ROAD_VERIFY(road, road.startClient({QString::fromUtf8(paid)}));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/PaymentStatus"), 20000));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("paymentAmount")));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("paymentAmount"))), shown);
        ROAD_VERIFY(road, road.click(QStringLiteral("paymentShowBooks")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/Home")));
        bool inLibrary = false;
        for (const QJsonValue &entry : road.service("GET", QStringLiteral("/api/library")).value("data").toArray())
            inLibrary = inLibrary || entry["book"]["token"].toString() == keptToken;
        QVERIFY(inLibrary);
        secondCharged = shown;
    }

    void theLibraryAndTheOrderList()
    {
        // The order list: each payment at the amount charged, the newest first.
        ROAD_VERIFY(road, road.click(QStringLiteral("homeTab0")));
        ROAD_VERIFY(road, road.click(QStringLiteral("profileMenuRow_orders")));
        ROAD_VERIFY(road, road.waitForRoute(QStringLiteral("/OrderTrackingScreen")));
        ROAD_VERIFY(road, road.waitForItem(QStringLiteral("invoicePaid"), 10000));
        QCOMPARE(test::amountOf(road.textOf(QStringLiteral("invoicePaid"))), secondCharged);
        QCOMPARE(road.textOf(QStringLiteral("orderTitle")), QStringLiteral("کتاب: ") + rented.second);
        // The first payment, further down the list: the user folds the newer cards above it by
        // their headers until its invoice shows; the amount charged, shipping and discount in it.
        QQuickItem *paid = paidOnTheBlockOf(bookTitle);
        for (int fold = 0; fold < 6 && !(paid && test::RoadItems::isShown(paid)); ++fold) {
            QQuickItem *header = topOpenCardHeader();
            QVERIFY(header);
            QTest::mouseClick(road.window(), Qt::LeftButton, Qt::NoModifier,
                              header->mapToScene(QPointF(header->width() / 2, header->height() / 2)).toPoint());
            road.passTime(600);
            paid = paidOnTheBlockOf(bookTitle);
        }
        QVERIFY2(paid && test::RoadItems::isShown(paid), qPrintable(road.texts().join(QStringLiteral(" | "))));
        QCOMPARE(test::amountOf(test::RoadItems::textOf(paid)), charged);
        // And as the service lists it: paid with its shipping.
        bool firstListed = false;
        for (const QJsonValue &p : road.service("GET", QStringLiteral("/api/peygiri/carts/get/user?type=all&page=1"))
                                       .value("data").toArray()) {
            for (const QJsonValue &o : p["orders"].toArray())
                firstListed = firstListed
                              || (o["book"]["token"].toString() == bookToken && o["type"].toString() == QLatin1String("print")
                                  && p["total"].toInteger() + p["transport_price"].toInteger() == charged);
        }
        QVERIFY(firstListed);
    }

};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBuyingRoad)
#include "tst_buying_road.moc"
