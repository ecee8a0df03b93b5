// The buying road, end to end: the client (started here, offscreen) signed in against
// pagora-store, the basket screen, the checkout sheet, pay; the "browser" (this test) loads the
// payment page and pays; the service's return link is handed to the running client by a second
// start of the real client binary; 1300 ms later the success screen shows; "مشاهده کتابها"
// leads home to the library tab, and the library on the service holds the book for good.

#include "app/composition/Startup.h"
#include "features/basket/ShoppingCartController.h"
#include "features/checkout/PaymentStatusController.h"
#include "shell/Browser.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/VirtualTimers.h"
#include "shell/cart/ShoppingCartRepositoryImp.h"
#include "storage/SettingsStore.h"
#include "support/RecordingBrowser.h"
#include "support/StoreProcess.h"
#include "support/VisibleItem.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace pagora;

class TestBuyingRoad : public QObject
{
    Q_OBJECT

    test::StoreProcess store;
    QTemporaryDir dataDir;
    shell::VirtualTimers timers;
    test::RecordingBrowser browser;
    std::unique_ptr<app::Startup> client;
    QString token;

    QByteArray call(const QByteArray &method, const QString &url, const QByteArray &body = {},
                    const QByteArray &contentType = "application/json", int *status = nullptr,
                    QByteArray *location = nullptr)
    {
        QNetworkAccessManager nam;
        nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("authorization", token.toUtf8());
        request.setRawHeader("MacId", "e2e-helper");
        if (!body.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (location)
            *location = reply->rawHeader("Location");
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }
    QJsonObject json(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        return QJsonDocument::fromJson(
                   call(method, store.baseUrl() + path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson()))
            .object();
    }

    QQuickItem *item(const QString &name) const { return test::findVisible(client->window()->contentItem(), name); }

    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = item(name)) != nullptr, qPrintable(name));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(client->window(), Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dataDir.isValid());
        QVERIFY2(store.start(), qPrintable(store.errorString()));
        token = store.signInDemo();
        QVERIFY(!token.isEmpty());
        shell::Timers::setInstance(&timers);
        shell::Browser::setInstance(&browser);
        client = std::make_unique<app::Startup>(*qApp);
        QCOMPARE(client->start({"pagora", "--data-dir", dataDir.path(), "--service-url", store.baseUrl()},
                               QProcessEnvironment()),
                 -1);
        QVERIFY(client->window());
        // Signed in as the demo user (the sign-in road has tests of its own).
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
        // Let the start-up check run its course (it moves on from the splash) before the road starts.
        shell::Navigator *nav = shell::Navigator::instance();
        for (int i = 0; i < 300 && nav->currentRoute() == QLatin1String("/"); ++i) {
            QTest::qWait(10);
            timers.advance(100);
        }
    }

    void cleanupTestCase()
    {
        client.reset();
        shell::Browser::setInstance(nullptr);
        shell::Timers::setInstance(nullptr);
    }

    void buyAnEbookAndComeBackThroughTheLink()
    {
        // An e-book of a book the user only rents, in an otherwise empty basket.
        QString bookToken;
        for (const QJsonValue &entry : json("GET", "/api/library").value("data").toArray()) {
            if (entry.toObject().contains("expire_at")) {
                bookToken = entry["book"]["token"].toString();
                break;
            }
        }
        QVERIFY(!bookToken.isEmpty());
        for (const QJsonValue &o : json("GET", "/api/shopping-cart").value("orders").toArray())
            call("POST", store.baseUrl() + "/api/shopping-cart/remove/" + o["token"].toString(), "{}");
        QVERIFY(!json("POST", "/api/shopping-cart/add", shell::ShoppingCartRepositoryImp::addToBasketBody("ebook", bookToken))
                     .value("orders").toArray().isEmpty());

        shell::Navigator *nav = shell::Navigator::instance();
        nav->pushNamedAndRemoveUntil("/Home");
        nav->pushNamed("/ShoppingCartScreen");
        // The route table hands the screen its controller.
        QTRY_VERIFY(item("shoppingCartScreen"));
        QVERIFY(item("shoppingCartScreen")->property("controller").value<QObject *>());
        QTRY_VERIFY(item("basketRow"));
        QTRY_COMPARE(shell::ShopState::instance()->basketCount(), 1);

        // Checkout: e-books need no address; pay asks the service and opens its payment page.
        QTest::qWait(600);
        click("basketContinue");
        QTRY_VERIFY(item("checkoutSheet"));
        QTest::qWait(400);
        click("checkoutPay");
        QTRY_COMPARE(browser.opened.size(), 1);
        const QUrl page = browser.opened.first();
        QCOMPARE(page.toString(QUrl::RemoveQuery), store.baseUrl() + "/pay");
        const QString refId = QUrlQuery(page).queryItemValue("refId");
        QVERIFY(!refId.isEmpty());
        QVERIFY(storage::SettingsStore::instance()->contains("SubmitedBasket"));
        QTRY_VERIFY(!item("checkoutSheet"));

        // The browser: the payment page, then pay.
        int status = 0;
        const QString html = QString::fromUtf8(call("GET", page.toString(), {}, {}, &status));
        QCOMPARE(status, 200);
        QVERIFY(html.contains(refId));
        QByteArray location;
        // The page's form, as a browser sends it.
        call("POST", store.baseUrl() + "/pay/confirm", "refId=" + QUrl::toPercentEncoding(refId) + "&action=pay",
             "application/x-www-form-urlencoded", &status, &location);
        QCOMPARE(status, 303);
        QCOMPARE(location, QByteArray("pagora://payment_back?result=success"));

        // The system hands the link to a second start of the client, which passes it on and leaves.
        // Timers run only when this test advances them: the link's wait is the one that comes next.
        const int pendingBefore = timers.pendingCount();
        const QString clientBin = qEnvironmentVariable("PAGORA_CLIENT_BIN");
        QVERIFY(QFile::exists(clientBin));
        QProcess second;
        second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        second.start(clientBin, {"--data-dir", dataDir.path(), "--service-url", store.baseUrl(),
                                 QString::fromUtf8(location)});
        QVERIFY(second.waitForStarted(10000));
        while (second.state() != QProcess::NotRunning)
            QTest::qWait(20);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().contains("the link was handed over"));

        // 1300 ms after the link arrived, the success screen.
        QTRY_VERIFY(timers.pendingCount() > pendingBefore);
        const int depth = nav->depth();
        timers.advance(1299);
        QCOMPARE(nav->depth(), depth);
        timers.advance(1);
        QCOMPARE(nav->currentRoute(), QString("/PaymentStatus"));
        QTRY_VERIFY(item("paymentHeadline"));
        QCOMPARE(item("paymentHeadline")->property("text").toString(), QStringLiteral("پرداخت شما با موفقیت انجام شد"));
        QVERIFY(item("paymentShowBooks"));

        // "مشاهده کتابها": home, library tab, library fetched again.
        QSignalSpy tab(nav, &shell::Navigator::homeTabRequested);
        QSignalSpy reload(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested);
        QTest::qWait(600);
        click("paymentShowBooks");
        QTRY_COMPARE(nav->currentRoute(), QString("/Home"));
        QCOMPARE(tab.count(), 1);
        QCOMPARE(tab.first().first().toInt(), 1);
        QCOMPARE(reload.count(), 1);
        // The service's library now holds the book for good.
        bool owned = false;
        for (const QJsonValue &entry : json("GET", "/api/library").value("data").toArray())
            owned = owned || (entry["book"]["token"].toString() == bookToken && !entry.toObject().contains("expire_at"));
        QVERIFY(owned);
        // And the order list has the payment.
        const QJsonArray payments = json("GET", "/api/peygiri/carts/get/user?type=all&page=1").value("data").toArray();
        QVERIFY(payments.size() >= 2);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestBuyingRoad)
#include "tst_buying_road.moc"
