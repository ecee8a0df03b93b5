// The connection state follows the wire: a service that goes away turns it off at the first
// request that cannot reach it, and it comes back on its own once the service answers again;
// a silent service, one that answers 503 to everything and a network that flaps every second
// leave it settled on the truth within a few seconds of the last change.

#include "net/HttpTransport.h"
#include "net/ServiceContext.h"
#include "shell/ConnectionController.h"
#include "shell/VirtualTimers.h"
#include "support/MiniHttpServer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pagora;
using shell::ConnectionController;

class TestConnection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<shell::VirtualTimers> timers;
    std::unique_ptr<test::MiniHttpServer> service;
    std::unique_ptr<ConnectionController> connection;

    // One request of some screen to the service; true when it has come back.
    QFuture<net::RawReply> request(const QString &path = QStringLiteral("api/library"))
    {
        net::OutgoingRequest out;
        out.url = QUrl(net::ServiceContext::instance().endpoint() + path);
        out.idleTimeoutMs = net::ServiceContext::instance().idleTimeoutMs();
        return net::HttpTransport::instance()->send(std::move(out));
    }

    void sent(const QString &path = QStringLiteral("api/library"))
    {
        QFuture<net::RawReply> reply = request(path);
        QTRY_VERIFY_WITH_TIMEOUT(reply.isFinished(), 10000);
    }

    int asked(const QByteArray &target) const
    {
        int n = 0;
        for (const test::MiniHttpServer::Request &r : service->requests())
            n += r.target == target ? 1 : 0;
        return n;
    }

    // Moves virtual time in small steps, letting real I/O run between them, until the flag is
    // `expected` or `budgetMs` of virtual time are spent.
    bool settlesOn(bool expected, int budgetMs)
    {
        for (int spent = 0; spent <= budgetMs; spent += 50) {
            for (int i = 0; i < 5; ++i)
                QTest::qWait(2);
            if (connection->isConnected() == expected)
                return true;
            timers->advance(50);
        }
        return connection->isConnected() == expected;
    }

private slots:
    void init()
    {
        timers = std::make_unique<shell::VirtualTimers>();
        shell::Timers::setInstance(timers.get());
        service = std::make_unique<test::MiniHttpServer>();
        QVERIFY(service->start());
        QVERIFY(net::ServiceContext::instance().setBaseAddress(service->baseUrl()));
        connection = std::make_unique<ConnectionController>();
    }

    void cleanup()
    {
        connection.reset();
        service.reset();
        shell::Timers::setInstance(nullptr);
        timers.reset();
        net::ServiceContext::instance().reset();
    }

    void aRequestThatCannotReachTheServiceTurnsItOff()
    {
        QVERIFY(connection->isConnected());
        sent();
        QVERIFY(connection->isConnected());
        service->goAway();
        sent();
        QVERIFY(!connection->isConnected());
    }

    void itComesBackOnItsOwnOnceTheServiceAnswers()
    {
        service->goAway();
        sent();
        QVERIFY(!connection->isConnected());
        // Still away: asking again changes nothing.
        QVERIFY(!settlesOn(true, 3 * ConnectionController::kProbeIntervalMs));
        QVERIFY(service->comeBack());
        service->clear();
        QVERIFY(settlesOn(true, 2 * ConnectionController::kProbeIntervalMs));
        // Once on, nobody asks any more.
        const qsizetype asked = service->requests().size();
        timers->advance(10 * ConnectionController::kProbeIntervalMs);
        QTest::qWait(50);
        QCOMPARE(service->requests().size(), asked);
    }

    void anyAnswerCounts_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("503") << 503;
        QTest::newRow("500") << 500;
        QTest::newRow("404") << 404;
        QTest::newRow("401") << 401;
    }

    void anyAnswerCounts()
    {
        QFETCH(int, status);
        service->goAway();
        sent();
        QVERIFY(!connection->isConnected());
        service->respondWith(status, "{}");
        QVERIFY(service->comeBack());
        QVERIFY(settlesOn(true, 2 * ConnectionController::kProbeIntervalMs));
        // A service that keeps answering with errors is reachable: the flag stays on.
        for (int i = 0; i < 3; ++i)
            sent();
        QVERIFY(connection->isConnected());
    }

    void aServiceThatTakesTheRequestAndNeverAnswers()
    {
        net::ServiceContext::instance().setIdleTimeoutMs(300);
        service->setHold(true);
        QFuture<net::RawReply> reply = request();
        // The request gives up in time; the flag follows, and nothing hangs on the way.
        QTRY_VERIFY_WITH_TIMEOUT(reply.isFinished(), 10000);
        QVERIFY(reply.result().timedOut);
        QVERIFY(!connection->isConnected());
        // Asking again meets the same silence, without piling questions up.
        const QUrl base(service->baseUrl());
        for (int i = 0; i < 6; ++i) {
            timers->advance(ConnectionController::kProbeIntervalMs);
            QTest::qWait(100);
            QVERIFY(net::HttpTransport::instance()->inFlight(base) <= 1);
        }
        QVERIFY(!connection->isConnected());
        service->setHold(false);
        service->releaseAll();
        QVERIFY(settlesOn(true, 3 * ConnectionController::kProbeIntervalMs));
    }

    void anOldFailureDoesNotOverruleANewerAnswer()
    {
        net::ServiceContext::instance().setIdleTimeoutMs(400);
        service->setHold(true);
        QFuture<net::RawReply> slow = request(QStringLiteral("api/slow"));
        QTRY_COMPARE(service->openRequests(), 1);
        service->setHold(false);
        sent(QStringLiteral("api/fast"));
        QVERIFY(connection->isConnected());
        // The slow one, sent first, times out after the fast one was answered: the service is
        // asked once more instead of believed gone.
        QTRY_VERIFY_WITH_TIMEOUT(slow.isFinished(), 10000);
        QVERIFY(slow.result().timedOut);
        QVERIFY(connection->isConnected());
        QTRY_COMPARE(asked(QByteArrayLiteral("/")), 1);
        QTest::qWait(50);
        QVERIFY(connection->isConnected());
    }

    void aNetworkThatFlapsEverySecond_data()
    {
        QTest::addColumn<bool>("endsUp");
        QTest::newRow("ends with the service there") << true;
        QTest::newRow("ends with the service gone") << false;
    }

    void aNetworkThatFlapsEverySecond()
    {
        QFETCH(bool, endsUp);
        QSignalSpy changes(connection.get(), &ConnectionController::isConnectedChanged);
        bool up = true;
        // Ten seconds of the service going and coming every second, with a screen asking
        // something every quarter of a second.
        for (int ms = 0; ms < 10000; ms += 250) {
            if (ms % 1000 == 0) {
                up = !up;
                if (up)
                    QVERIFY(service->comeBack());
                else
                    service->goAway();
            }
            request();
            timers->advance(250);
            QTest::qWait(5);
        }
        if (up != endsUp) {
            if (endsUp)
                QVERIFY(service->comeBack());
            else
                service->goAway();
        }
        request();
        QVERIFY(changes.size() > 0);
        // One more question of a screen after the last change (the system's own word on its
        // network would do the same); then the flag settles on the truth within a few seconds
        // and stays there.
        QVERIFY(settlesOn(endsUp, 3 * ConnectionController::kProbeIntervalMs));
        const qsizetype settled = changes.size();
        for (int i = 0; i < 10; ++i) {
            timers->advance(ConnectionController::kProbeIntervalMs);
            QTest::qWait(20);
        }
        QCOMPARE(connection->isConnected(), endsUp);
        QCOMPARE(changes.size(), settled);
    }

    void requestsToOtherHostsSayNothing()
    {
        test::MiniHttpServer other;
        QVERIFY(other.start());
        const QString otherBase = other.baseUrl();
        other.goAway();
        net::OutgoingRequest out;
        out.url = QUrl(otherBase + QStringLiteral("/covers/x.jpg"));
        QFuture<net::RawReply> reply = net::HttpTransport::instance()->send(std::move(out));
        QTRY_VERIFY_WITH_TIMEOUT(reply.isFinished(), 10000);
        QVERIFY(reply.result().isTransportError());
        QVERIFY(connection->isConnected());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
