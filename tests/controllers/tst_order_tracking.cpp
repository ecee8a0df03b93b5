// The order tracking screen's controller and texts: the user's payments from pagora-store, the
// kinds and states tables, the invoice, and answers that are empty or do not decode.

#include "tst_purchase_support.h"
#include "support/SecretCompare.h"

#include "features/orders/OrderTexts.h"
#include "features/orders/OrderTrackingController.h"

#include <QUrlQuery>

using namespace pagora;
using orders::OrderTrackingController;
using orders::OrderTexts;

// Two groups of tests share this class. Those that call fetch() run the controller against an HTTP
// server, either pagora-store or a small fake with a fixed answer; the others feed keys or JSON
// straight into the text functions and line model and need no request. The service's base address
// is shared by all of them, so a test that changes it relies on cleanup() to put it back.
class TestOrderTracking : public QObject
{
    Q_OBJECT

    test::PurchaseFixture f;

    // True only says that the request has ended, not that it went well. Failures end the future as
    // well and show in screenState(), which is why the callers check the state separately.
    bool fetch(OrderTrackingController &c)
    {
        QFuture<void> done = c.fetchOrder();
        return f.waitFor([&] { return done.isFinished(); });
    }

private slots:
    void initTestCase() { QVERIFY(f.startSignedIn()); }
    void init() { f.beginSignedIn(); }
    void cleanup()
    {
        // answers() points the shared base address at a fake server that is gone once the test
        // function returns. The address is set back here, before the fixture signs out, and since
        // cleanup() also runs after a failed check, the next test never starts with a dead
        // address.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        f.endSignedIn();
    }

    void listsTheUsersPayments()
    {
        OrderTrackingController c;
        // A new controller is in Loading before anything has been asked, so the screen has no
        // moment where it looks empty or failed.
        QCOMPARE(c.screenState(), OrderTrackingController::ScreenState::Loading);
        QVERIFY(fetch(c));
        QCOMPARE(c.screenState(), OrderTrackingController::ScreenState::Success);
        // The signed-in user needs at least one payment in the store. This check also guards
        // index(0) and ordersAt(0) below, which would have no row to point at.
        QVERIFY(c.payments()->count() >= 1);
        const QModelIndex first = c.payments()->index(0);
        QVERIFY(!c.payments()->data(first, orders::PaymentListModel::DateRole).toString().isEmpty());
        QVERIFY(c.payments()->data(first, orders::PaymentListModel::TimeRole).toString().contains(':'));
        orders::OrderLinesModel *lines = c.payments()->ordersAt(0);
        // The pointer is tested first, so rowCount() is not called when the payment has no model
        // for its lines.
        QVERIFY(lines && lines->rowCount() >= 1);
        QVERIFY(lines->data(lines->index(0), orders::OrderLinesModel::TitleRole).toString().startsWith(QStringLiteral("کتاب: ")));
        QCOMPARE(lines->data(lines->index(0), orders::OrderLinesModel::TypeLabelRole).toString(),
                 QStringLiteral("نسخه الکترونیک"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        // The state travels through the data table as an int, so the expected value and the
        // controller's state are both cast before they are compared.
        const int success = int(OrderTrackingController::ScreenState::Success);
        const int empty = int(OrderTrackingController::ScreenState::Empty);
        const int error = int(OrderTrackingController::ScreenState::Error);
        QTest::newRow("empty data") << 200 << QByteArray(R"({"data": []})") << empty;
        // One bad entry spoils the whole answer: the first payment here is complete, yet the state
        // is Error and not a list of one.
        QTest::newRow("entry without created_at") << 200
            << QByteArray(R"({"data": [{"created_at": "2026-01-02T10:00:00Z"}, {"total": 5}]})") << error;
        QTest::newRow("created_at not a time") << 200 << QByteArray(R"({"data": [{"created_at": "yesterday"}]})") << error;
        // A missing "data" is an error, while an empty list in the first row is the ordinary case
        // of a user without payments. The two must stay apart, as they lead to different screens.
        QTest::newRow("no data") << 200 << QByteArray(R"({"total": 0})") << error;
        QTest::newRow("empty answer") << 200 << QByteArray() << error;
        QTest::newRow("server error") << 500 << QByteArray("{}") << error;
        // A wrong type deep inside an order line also fails the whole answer. The date is written
        // just as in the minimal row, which succeeds, so the date form is not what fails here.
        QTest::newRow("price as text in a payment") << 200
            << QByteArray(R"({"data": [{"created_at": "2026-01-02 10:00:00", "orders": [{"price": "5", "state": "payed"}]}]})")
            << error;
        // The creation time is the only field an entry must have; total and orders may be left
        // out. The time is accepted with a space between date and time, as here, and in the "T…Z"
        // form used in the rental line test.
        QTest::newRow("minimal entry") << 200 << QByteArray(R"({"data": [{"created_at": "2026-01-02 10:00:00"}]})") << success;
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        // Declared before the controller so that it is destroyed after it: the controller never
        // outlives the server it talks to.
        test::MiniHttpServer fake;
        QVERIFY(fake.start());
        fake.respondWith(status, body);
        net::ServiceContext::instance().setBaseAddress(fake.baseUrl());
        OrderTrackingController c;
        QVERIFY(fetch(c));
        QCOMPARE(int(c.screenState()), state);
        // The recorded target holds path and query together, so it is parsed as a URL to check
        // them apart. These checks run for each row, since the request must be the same whatever
        // the answer is. The authorization header must equal the fixture's token exactly, with
        // nothing put before it.
        const QUrl asked(QString::fromLatin1(fake.requests().first().target));
        QCOMPARE(asked.path(), QString("/api/peygiri/carts/get/user"));
        QCOMPARE(QUrlQuery(asked).queryItemValue("type"), QString("all"));
        QCOMPARE(QUrlQuery(asked).queryItemValue("page"), QString("1"));
        PAGORA_COMPARE_SECRET(fake.requests().first().header("authorization"), f.authToken.toUtf8());
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("print") << "print" << QStringLiteral("نسخه چاپی");
        QTest::newRow("ebook") << "ebook" << QStringLiteral("نسخه الکترونیک");
        QTest::newRow("rent_3") << "rent_3" << QStringLiteral("اجاره ایبوک - 3 ماهه");
        QTest::newRow("rent_6") << "rent_6" << QStringLiteral("اجاره ایبوک - 6 ماهه");
        QTest::newRow("rent_12") << "rent_12" << QStringLiteral("اجاره ایبوک - 12 ماهه");
        // A rental length is looked up and not worked out from the number in the key: rent_3,
        // rent_6 and rent_12 have labels, while rent_1 gets the same "unknown" text as an empty
        // kind.
        QTest::newRow("other") << "rent_1" << QStringLiteral("نامشخص");
        QTest::newRow("none") << "" << QStringLiteral("نامشخص");
    }
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(OrderTexts::types(kind), label);
    }

    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("label");
        QTest::newRow("sent_print") << "sent_print" << QStringLiteral("ارسال چاپی");
        // This label is the same text that types() gives for "ebook", so the label alone does not
        // tell a state from a kind.
        QTest::newRow("sent_ebook") << "sent_ebook" << QStringLiteral("نسخه الکترونیک");
        QTest::newRow("canceled_acc") << "canceled_acc" << QStringLiteral("کنسل شده");
        QTest::newRow("accepted") << "accepted" << QStringLiteral("پذیرفته شده");
        QTest::newRow("canceled_req") << "canceled_req" << QStringLiteral("درخواست کنسلی");
        // The key is matched letter by letter: "payed" has a label, and "paid" in the next row
        // falls through to the unknown text.
        QTest::newRow("payed") << "payed" << QStringLiteral("پرداخت شده");
        QTest::newRow("paid is not in the table") << "paid" << QStringLiteral("نامشخص");
        QTest::newRow("none") << "" << QStringLiteral("نامشخص");
    }
    void states()
    {
        QFETCH(QString, state);
        QFETCH(QString, label);
        QCOMPARE(OrderTexts::states(state), label);
    }

    void rentalCancelRequestLine()
    {
        const auto payment = records::Paymentable::fromJson(QJsonDocument::fromJson(R"({
            "created_at": "2026-01-02T10:00:00Z", "total": 90000,
            "orders": [{"type": "rent_6", "state": "canceled_req", "price": 90000, "original_price": 90000,
                        "book": {"title": "آمار", "publisher_title": "نشر"}}]})").object());
        // fromJson() gives an empty optional when the payment does not decode, so this must hold
        // before the line model is built from *payment.
        QVERIFY(payment);
        orders::OrderLinesModel lines(*payment);
        const QModelIndex i = lines.index(0);
        QCOMPARE(lines.data(i, orders::OrderLinesModel::TypeLabelRole).toString(), QStringLiteral("اجاره ایبوک - 6 ماهه"));
        QCOMPARE(lines.data(i, orders::OrderLinesModel::StateLabelRole).toString(), QStringLiteral("درخواست کنسلی"));
        QCOMPARE(lines.data(i, orders::OrderLinesModel::TitleRole).toString(), QStringLiteral("کتاب: آمار"));
        QCOMPARE(lines.data(i, orders::OrderLinesModel::PublisherRole).toString(), QStringLiteral("ناشر: نشر"));
        // The amount is grouped in threes and written in Persian digits, so 90000 becomes ۹۰,۰۰۰.
        // The two spaces after the colon are part of the expected text.
        QCOMPARE(lines.data(i, orders::OrderLinesModel::PriceTextRole).toString(), QStringLiteral("مبلغ:  ۹۰,۰۰۰ تومان"));
    }

    // The paid amount is total plus transport_price, and the sum adds total_off back on top. In
    // the shipping row 182400 + 35000 = 217400 is paid, and 217400 + 45600 = 263000 is the sum. In
    // each row the sum less the discount gives the paid amount, so a change to one of the three
    // functions has to keep the other two in step.
    void invoice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("paid");
        QTest::newRow("90000 with 10000 off") << QByteArray(R"({"created_at": "2026-01-02 10:00:00", "total": 90000, "total_off": 10000})")
                                              << QStringLiteral(" ۱۰۰,۰۰۰ تومان +") << QStringLiteral(" ۱۰,۰۰۰ تومان -")
                                              << QStringLiteral(" ۹۰,۰۰۰ تومان =");
        QTest::newRow("no total_off") << QByteArray(R"({"created_at": "2026-01-02 10:00:00", "total": 90000})")
                                      << QStringLiteral(" ۹۰,۰۰۰ تومان +") << QStringLiteral(" ۰ تومان -")
                                      << QStringLiteral(" ۹۰,۰۰۰ تومان =");
        // A printed book's shipping was charged with it: paid and basket amounts include it.
        QTest::newRow("shipping") << QByteArray(R"({"created_at": "2026-01-02 10:00:00", "total": 182400, "total_off": 45600, "transport_price": 35000})")
                                  << QStringLiteral(" ۲۶۳,۰۰۰ تومان +") << QStringLiteral(" ۴۵,۶۰۰ تومان -")
                                  << QStringLiteral(" ۲۱۷,۴۰۰ تومان =");
        // Missing amounts count as 0 and are still written out, so the invoice shows three zero
        // lines and not blanks.
        QTest::newRow("no amounts") << QByteArray(R"({"created_at": "2026-01-02 10:00:00"})") << QStringLiteral(" ۰ تومان +")
                                    << QStringLiteral(" ۰ تومان -") << QStringLiteral(" ۰ تومان =");
    }
    void invoice()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, sum);
        QFETCH(QString, off);
        QFETCH(QString, paid);
        const auto payment = records::Paymentable::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(payment);
        QCOMPARE(OrderTexts::invoiceSum(*payment), sum);
        QCOMPARE(OrderTexts::invoiceOff(*payment), off);
        QCOMPARE(OrderTexts::invoicePaid(*payment), paid);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestOrderTracking)
#include "tst_order_tracking.moc"
