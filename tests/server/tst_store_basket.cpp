// Basket, coupons and the payment round trip of pagora-store: gateway page, the payment page's
// pay and cancel, the application link, the order list and the library afterwards.
#include "server/StoreTestServer.h"

#include "lib/Seeder.h"

#include <QRegularExpression>
#include <QtTest>

using pagora::test::StoreTestServer;

namespace {

// Takes books through the purchase over HTTP: fill the basket, try a coupon, open the gateway
// page, pay or cancel, then read the basket, library and order list to see what changed. The
// helpers build the add request, pull the payment reference out of the gateway page and look a
// book up in the library. A line has to be in the basket before payment can start, and confirming
// needs the reference from that page. Each case and each data row gets a new store and sign-in, so
// nothing carries over between them.
QJsonObject addBody(const QString &kind, const QString &book)
{
    // The default QJsonValue is null, so original_price is sent as an explicit null and the client
    // states no price of its own.
    return {{QStringLiteral("orders"),
             QJsonArray{QJsonObject{{QStringLiteral("type"), kind},
                                    {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), book}}},
                                    {QStringLiteral("original_price"), QJsonValue()}}}}};
}

// Returns an empty string when the page has no postRefId call, as in a reply that is not a gateway
// page; callers test for that before going on.
QString refIdOf(const QByteArray &page)
{
    const QString text = QString::fromUtf8(page);
    const int at = text.indexOf(QStringLiteral("postRefId('"));
    if (at < 0)
        return {};
    // The searched text postRefId(' is 11 characters long, so start is the first character of the
    // reference. With postRefId('PG1') found at 40, start is 51, the closing quote is at 54 and
    // mid takes 3 characters: PG1.
    const int start = at + 11;
    return text.mid(start, text.indexOf(u'\'', start) - start);
}

// Compares the book token only and ignores any end date, so an expired rental still counts as
// present. A reply without a data array gives false, because Qt's JSON accessors turn a missing
// value into an empty array.
bool hasBook(StoreTestServer &store, const QString &token, const QString &book)
{
    const QJsonArray data = store.get(QStringLiteral("/api/library"), token).object().value(QLatin1String("data")).toArray();
    return std::any_of(data.begin(), data.end(), [&](const QJsonValue &v) {
        return v.toObject().value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString() == book;
    });
}

} // namespace

class StoreBasketTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each case and, for cases with data, before each row.
    void init()
    {
        // Each case starts from a freshly seeded store.
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
        // Sign-ins belong to the store that issued them, so the token is renewed along with the
        // store.
        m_token = m_store->signIn();
        QVERIFY(!m_token.isEmpty());
    }

    // Follows a single basket line: added, replaced by another option, removed, and removed once
    // more.
    void addAndRemove()
    {
        auto basket = m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(QStringLiteral("rent_6"),
                                                                                     QStringLiteral("fx-delta")), m_token);
        QCOMPARE(basket.status, 200);
        const QJsonArray orders = basket.object().value(QLatin1String("orders")).toArray();
        QCOMPARE(orders.size(), 1);
        const QJsonObject order = orders.at(0).toObject();
        QCOMPARE(order.value(QLatin1String("type")).toString(), QStringLiteral("rent_6"));
        const QJsonObject book = order.value(QLatin1String("book")).toObject();
        // The request carried no price, so this shows that the service takes it from the book,
        // using the field that matches the chosen option.
        QCOMPARE(order.value(QLatin1String("price")).toInteger(), book.value(QLatin1String("rent_6_price")).toInteger());
        // With one line and no coupon the total equals that line's price.
        QCOMPARE(basket.object().value(QLatin1String("total")).toInteger(), order.value(QLatin1String("price")).toInteger());

        // Another option for the same book replaces the line.
        basket = m_store->post(QStringLiteral("/api/shopping-cart/add"),
                               addBody(QStringLiteral("ebook"), QStringLiteral("fx-delta")), m_token);
        QCOMPARE(basket.object().value(QLatin1String("orders")).toArray().size(), 1);

        // Read again after the replacement: removal goes by the token of the basket line, not by
        // the token of the book.
        const QString orderToken =
            basket.object().value(QLatin1String("orders")).toArray().at(0).toObject().value(QLatin1String("token")).toString();
        basket = m_store->post(QStringLiteral("/api/shopping-cart/remove/") + orderToken, {}, m_token);
        QCOMPARE(basket.status, 200);
        QVERIFY(basket.object().value(QLatin1String("orders")).toArray().isEmpty());
        QCOMPARE(basket.object().value(QLatin1String("total")).toInteger(), 0);
        // The line is gone, so the same token now gives 404 instead of a second success.
        QCOMPARE(m_store->post(QStringLiteral("/api/shopping-cart/remove/") + orderToken, {}, m_token).status, 404);
    }

    // Each row has a single reason to be refused: the first has a valid book, the second a valid
    // kind, and the third is valid in both but already owned.
    void refusedLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("book");
        QTest::newRow("unknown kind") << "rent_24" << "fx-delta";
        QTest::newRow("unknown book") << "ebook" << "fx-nothing";
        QTest::newRow("owned for good") << "ebook" << "fx-alpha";
    }

    void refusedLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, book);
        const auto reply = m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(kind, book), m_token);
        QCOMPARE(reply.status, 422);
        QVERIFY(!reply.array().at(0).toObject().value(QLatin1String("message")).toString().isEmpty());
    }

    void formNotOfferedIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("ebook") << "ebook";
        QTest::newRow("rent_3") << "rent_3";
        QTest::newRow("rent_6") << "rent_6";
        QTest::newRow("rent_12") << "rent_12";
    }

    // Reads the price first, to prove that the book is marked as not offered in this form, and
    // then tries to buy it anyway.
    void formNotOfferedIsRefused()
    {
        // The print-only book offers none of the e-book forms (their prices are -1).
        QFETCH(QString, kind);
        const QString book = pagora::store::Seeder::printOnlyBook();
        const QJsonObject b = m_store->get(QStringLiteral("/api/books/") + book).object();
        // The field name follows from the kind: rent_3 gives rent_3_price, ebook gives
        // ebook_price. A price of -1 means the form is not sold, so it must not enter a total.
        QCOMPARE(b.value(kind == QLatin1String("ebook") ? QStringLiteral("ebook_price") : kind + QStringLiteral("_price"))
                     .toInteger(),
                 -1);
        QCOMPARE(m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(kind, book), m_token).status, 422);
    }

    // The percent of a refused row is not used. The lower-case row shows that letter case in a
    // code does not matter.
    void coupons_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("percent");
        QTest::newRow("valid") << "PAGORA20" << 200 << 20;
        QTest::newRow("valid, lower case") << "pagora20" << 200 << 20;
        QTest::newRow("expired") << "OLD10" << 422 << 0;
        QTest::newRow("unknown") << "NOPE" << 422 << 0;
        QTest::newRow("with & and spaces") << "A & B" << 422 << 0;
    }

    void coupons()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(int, percent);
        const auto added = m_store->post(QStringLiteral("/api/shopping-cart/add"),
                                         addBody(QStringLiteral("ebook"), QStringLiteral("fx-delta")), m_token);
        // The total before the coupon, from which the expected discount is worked out.
        const qint64 sum = added.object().value(QLatin1String("total")).toInteger();
        const auto reply = m_store->put(QStringLiteral("/api/shopping-cart/checkout-coupon"),
                                        {{QStringLiteral("coupon_code"), code}}, m_token);
        QCOMPARE(reply.status, status);
        if (status == 200) {
            // Integer division drops the fraction of the discount. A sum of 99999 at 20 percent
            // gives 1999980 / 100 = 19999 off and leaves 80000; the total must be computed from
            // that rounded discount.
            QCOMPARE(reply.object().value(QLatin1String("total_off")).toInteger(), sum * percent / 100);
            QCOMPARE(reply.object().value(QLatin1String("total")).toInteger(), sum - sum * percent / 100);
        } else {
            // The list itself, or (for an expired coupon) a JSON text that holds it.
            QJsonValue list = reply.json();
            if (list.isUndefined() || list.isNull()) {
                // The body is then a JSON string whose content is the list. QJsonDocument holds
                // only an array or an object, so the brackets make the string the first element of
                // an array; its text is then parsed as JSON itself.
                const QJsonDocument inner = QJsonDocument::fromJson(QJsonDocument::fromJson("[" + reply.body + "]")
                                                                        .array().first().toString().toUtf8());
                // Only the expired code may answer in this doubly encoded form; any other code
                // that did would fail here.
                QCOMPARE(code, QStringLiteral("OLD10"));
                list = inner.array();
            }
            QVERIFY(!list.toArray().at(0).toObject().value(QLatin1String("message")).toString().isEmpty());
        }
    }

    // Without a line there is nothing to discount or to pay, so both requests are refused with
    // 422.
    void couponOnAnEmptyBasket()
    {
        QCOMPARE(m_store->put(QStringLiteral("/api/shopping-cart/checkout-coupon"),
                              {{QStringLiteral("coupon_code"), QStringLiteral("PAGORA20")}}, m_token)
                     .status,
                 422);
        QCOMPARE(m_store->get(QStringLiteral("/api/shopping-cart/pay?gateway=ap&coupon_code="), m_token).status, 422);
    }

    // Checks the state before and after the confirmation, so that the change can be put down to
    // the confirmation and not to opening the gateway.
    void paymentRoundTrip()
    {
        m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(QStringLiteral("rent_3"), QStringLiteral("fx-delta")),
                      m_token);
        const auto gateway = m_store->get(QStringLiteral("/api/shopping-cart/pay?gateway=ap&coupon_code=") +
                                              StoreTestServer::encoded(QStringLiteral("PAGORA20")),
                                          m_token);
        QCOMPARE(gateway.status, 200);
        // A match at position 0 means the type begins with text/html, so a charset after it is
        // allowed.
        QVERIFY(gateway.contentType.find("text/html") == 0);
        const QString refId = refIdOf(gateway.body);
        QVERIFY2(!refId.isEmpty(), gateway.body.constData());
        // Opening the gateway must not hand out the book yet.
        QVERIFY(!hasBook(*m_store, m_token, QStringLiteral("fx-delta")));

        // The payment page offers pay and cancel.
        const auto page = m_store->get(QStringLiteral("/pay?refId=") + refId);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("value=\"pay\""));
        QVERIFY(page.body.contains("value=\"cancel\""));

        // A payment still at the gateway has no order state yet: it is not in the order list.
        auto payments = m_store->get(QStringLiteral("/api/peygiri/carts/get/user?type=all&page=1"), m_token);
        // The demo account may already have payments, so the count is kept and compared with
        // before + 1 later.
        const qsizetype before = payments.object().value(QLatin1String("data")).toArray().size();
        for (const QJsonValue &p : payments.object().value(QLatin1String("data")).toArray())
            QVERIFY(p.toObject().value(QLatin1String("state")).toString() != QLatin1String("pending"));

        // Sent as a form and without a token: the reference alone identifies the payment.
        const auto confirm = m_store->send("POST", QStringLiteral("/pay/confirm"),
                                           "refId=" + refId.toUtf8() + "&action=pay", "application/x-www-form-urlencoded");
        // 303 tells the browser to continue with a GET at the given location, here a link that
        // opens the application with the result.
        QCOMPARE(confirm.status, 303);
        QCOMPARE(QString::fromStdString(confirm.location), QStringLiteral("pagora://payment_back?result=success"));

        QVERIFY(hasBook(*m_store, m_token, QStringLiteral("fx-delta")));
        payments = m_store->get(QStringLiteral("/api/peygiri/carts/get/user?type=all&page=1"), m_token);
        QCOMPARE(payments.object().value(QLatin1String("data")).toArray().size(), before + 1);
        // The newest payment comes first, so index 0 is the one just made.
        const QJsonObject latest = payments.object().value(QLatin1String("data")).toArray().at(0).toObject();
        QCOMPARE(latest.value(QLatin1String("state")).toString(), QStringLiteral("payed"));
        QCOMPARE(latest.value(QLatin1String("orders")).toArray().at(0).toObject().value(QLatin1String("state")).toString(),
                 QStringLiteral("payed"));
        // The coupon was given with the pay request, so a discount above zero shows that it was
        // kept with the payment.
        QVERIFY(latest.value(QLatin1String("total_off")).toInteger() > 0);
        QVERIFY(!latest.value(QLatin1String("payed_at")).toString().isEmpty());
        // The book page now says the user owns it; a rental has an end in the library.
        QCOMPARE(m_store->get(QStringLiteral("/api/books/fx-delta"), m_token).object().value(QLatin1String("has_book")),
                 QJsonValue(QStringLiteral("true")));
        // The basket is empty again, and confirming twice changes nothing.
        QVERIFY(m_store->get(QStringLiteral("/api/shopping-cart"), m_token).object().value(QLatin1String("orders"))
                    .toArray().isEmpty());
        // The second request asks for the opposite action, yet the answer stays success: the first
        // decision on a payment is final.
        const auto again = m_store->send("POST", QStringLiteral("/pay/confirm"),
                                         "refId=" + refId.toUtf8() + "&action=cancel", "application/x-www-form-urlencoded");
        QCOMPARE(QString::fromStdString(again.location), QStringLiteral("pagora://payment_back?result=success"));
    }

    // Same path as the paid case up to the confirmation, then the other button.
    void cancelledPaymentGivesTheBasketBack()
    {
        m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(QStringLiteral("ebook"), QStringLiteral("fx-delta")),
                      m_token);
        const QString refId = refIdOf(m_store->get(QStringLiteral("/api/shopping-cart/pay?gateway=ap&coupon_code="), m_token).body);
        QVERIFY(!refId.isEmpty());
        // The basket is emptied as soon as the payment starts, not when it ends, so cancelling has
        // to put the line back.
        QVERIFY(m_store->get(QStringLiteral("/api/shopping-cart"), m_token).object().value(QLatin1String("orders"))
                    .toArray().isEmpty());
        const auto confirm = m_store->send("POST", QStringLiteral("/pay/confirm"),
                                           "refId=" + refId.toUtf8() + "&action=cancel", "application/x-www-form-urlencoded");
        QCOMPARE(confirm.status, 303);
        QVERIFY(QString::fromStdString(confirm.location).startsWith(QLatin1String("pagora://payment_back?result=")));
        // The exact failure word is left open; it only has to differ from success.
        QVERIFY(QString::fromStdString(confirm.location) != QLatin1String("pagora://payment_back?result=success"));
        QVERIFY(!hasBook(*m_store, m_token, QStringLiteral("fx-delta")));
        QCOMPARE(m_store->get(QStringLiteral("/api/shopping-cart"), m_token).object().value(QLatin1String("orders"))
                     .toArray().size(),
                 1);
        // Unlike a payment still at the gateway, a cancelled one is listed, with the same state on
        // the payment and on its order.
        const auto payments = m_store->get(QStringLiteral("/api/peygiri/carts/get/user?type=all&page=1"), m_token);
        const QJsonObject latest = payments.object().value(QLatin1String("data")).toArray().at(0).toObject();
        QCOMPARE(latest.value(QLatin1String("state")).toString(), QStringLiteral("canceled_acc"));
        QCOMPARE(latest.value(QLatin1String("orders")).toArray().at(0).toObject().value(QLatin1String("state")).toString(),
                 QStringLiteral("canceled_acc"));
    }

    // A coupon that takes off the whole price leaves nothing for the gateway, so the pay request
    // completes the purchase at once. The client can tell the cases apart by the reply: a JSON
    // object here, an HTML page otherwise.
    void nothingToPayAnswersAnObject()
    {
        m_store->post(QStringLiteral("/api/shopping-cart/add"), addBody(QStringLiteral("ebook"), QStringLiteral("fx-delta")),
                      m_token);
        const auto reply = m_store->get(QStringLiteral("/api/shopping-cart/pay?gateway=ap&coupon_code=FREE100"), m_token);
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.json().isObject());
        QVERIFY(!reply.body.contains("postRefId"));
        QVERIFY(hasBook(*m_store, m_token, QStringLiteral("fx-delta")));
    }

    // A rental that has ended must not block the book as an owned one does, so adding it is
    // accepted with 200.
    void expiredRentalCanBeRentedAgain()
    {
        const auto added = m_store->post(QStringLiteral("/api/shopping-cart/add"),
                                         addBody(QStringLiteral("rent_3"), QStringLiteral("fx-gamma")), m_token);
        QCOMPARE(added.status, 200);
        // The full discount skips the gateway, so no confirmation is needed before the library is
        // read.
        m_store->get(QStringLiteral("/api/shopping-cart/pay?gateway=ap&coupon_code=FREE100"), m_token);
        const QJsonArray data = m_store->get(QStringLiteral("/api/library"), m_token).object().value(QLatin1String("data")).toArray();
        for (const QJsonValue &v : data) {
            const QJsonObject e = v.toObject();
            // The new end has to lie more than 80 days ahead, a little under three months. That is
            // 80 * 86400000 = 6912000000 ms, too large for a 32-bit int, hence the LL.
            if (e.value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString() == QLatin1String("fx-gamma"))
                QVERIFY(e.value(QLatin1String("expire_at")).toInteger() > QDateTime::currentMSecsSinceEpoch() + 80LL * 86400000);
        }
        QCOMPARE(m_store->get(QStringLiteral("/api/books/fx-gamma"), m_token).object().value(QLatin1String("has_book")),
                 QJsonValue(QStringLiteral("true")));
    }

    void unknownPaymentPage()
    {
        // An unknown reference gives 404, and so does the next one, which decodes to markup and
        // not to a reference.
        QCOMPARE(m_store->get(QStringLiteral("/pay?refId=PGNOTHING")).status, 404);
        QCOMPARE(m_store->get(QStringLiteral("/pay?refId=%3Cscript%3E")).status, 404);
        // The action is neither pay nor cancel, which is answered with 400.
        QCOMPARE(m_store->send("POST", QStringLiteral("/pay/confirm"), "refId=PG1&action=steal",
                               "application/x-www-form-urlencoded")
                     .status,
                 400);
    }

private:
    // Replaced in init; the new store is built before the assignment releases the previous one.
    std::unique_ptr<StoreTestServer> m_store;
    // Valid only for the store currently in m_store.
    QString m_token;
};

QTEST_GUILESS_MAIN(StoreBasketTest)
#include "tst_store_basket.moc"
