// The payment's return link starting the client: the whole client (offscreen) against a
// pagora-store that answers after 1.5 s, so the start-up check outlasts the link's 1300 ms wait.
// The status screen must still be there once the splash has moved on to the home screen.

#include "app/composition/Startup.h"
#include "shell/Navigator.h"
#include "shell/VirtualTimers.h"
#include "support/StoreProcess.h"
#include "support/VisibleItem.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;

class TestPaymentColdStart : public QObject
{
    Q_OBJECT

    test::StoreProcess store;
    QTemporaryDir dataDir;
    shell::VirtualTimers timers;
    std::unique_ptr<app::Startup> client;

private slots:
    void cleanupTestCase()
    {
        client.reset();
        shell::Timers::setInstance(nullptr);
    }

    void returnLinkOutlastsASlowStart()
    {
        QVERIFY(dataDir.isValid());
        QVERIFY2(store.start({"--latency", "1500"}), qPrintable(store.errorString()));
        // A client that has been used before, with a payment open in the browser when it closed.
        QFile settings(dataDir.filePath(QStringLiteral("settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{{"FIRST_TIME", false}, {"PaymentUnderWay", "AB12"}}).toJson());
        settings.close();

        shell::Timers::setInstance(&timers);
        client = std::make_unique<app::Startup>(*qApp);
        QCOMPARE(client->start({"pagora", "--data-dir", dataDir.path(), "--service-url", store.baseUrl(),
                                "pagora://payment_back?result=success"},
                               QProcessEnvironment()),
                 -1);
        QVERIFY(client->window());
        shell::Navigator *nav = shell::Navigator::instance();
        timers.advance(1300);
        QCOMPARE(nav->stackNames(), QStringList{"/"});

        // The start-up check runs its course on the slow service, then leads home.
        for (int i = 0; i < 1500 && nav->currentRoute() != QLatin1String("/PaymentStatus"); ++i) {
            QTest::qWait(10);
            timers.advance(100);
        }
        QCOMPARE(nav->stackNames(), QStringList({"/Home", "/PaymentStatus"}));
        QQuickItem *headline = nullptr;
        QTRY_VERIFY((headline = test::findVisible(client->window()->contentItem(), "paymentHeadline")) != nullptr);
        QCOMPARE(headline->property("text").toString(), QStringLiteral("پرداخت شما با موفقیت انجام شد"));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestPaymentColdStart)
#include "tst_payment_cold_start.moc"
