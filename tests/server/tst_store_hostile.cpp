// pagora-store against clients that do not play fair, on raw loopback sockets: a chunked body that
// never ends, clients that send their headers a line at a time, a page that reaches the test
// controls under another host name, and a password guessed over and over.

#include "support/ResidentMemory.h"
#include "support/StoreProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using pagora::test::StoreProcess;

namespace {

// The status of the answer on a socket, 0 when none came (the socket closed or nothing arrived).
int statusOf(QTcpSocket &socket, int waitMs = 10000)
{
    QByteArray answer;
    while (!answer.contains("\r\n") && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(waitMs)))
        answer += socket.readAll();
    if (!answer.startsWith("HTTP/1.1 "))
        return 0;
    return answer.mid(9, 3).toInt();
}

int exchange(int port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write(request);
    socket.waitForBytesWritten(5000);
    return statusOf(socket);
}

QByteArray login(const QString &phone, const QString &password, int port)
{
    const QByteArray body = QJsonDocument(QJsonObject{{"username", phone}, {"password", password}}).toJson(QJsonDocument::Compact);
    return "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
           + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
           + body;
}

} // namespace

class TestStoreHostile : public QObject
{
    Q_OBJECT

    StoreProcess store;

    QByteArray get(const QByteArray &path, const QByteArray &host = {}) const
    {
        return "GET " + path + " HTTP/1.1\r\nHost: "
               + (host.isEmpty() ? "127.0.0.1:" + QByteArray::number(store.port()) : host) + "\r\n\r\n";
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
            QSKIP("PAGORA_STORE_BIN is not set");
        QVERIFY2(store.start({"--request-deadline", "1500"}), qPrintable(store.errorString()));
    }

    // A chunked body is held to the same 8 MB as one with a length: the service refuses it and
    // does not grow with it.
    void chunkedBodyIsCapped()
    {
        const qint64 before = pagora::test::residentKb(store.processId());
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(store.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(store.port())
                     + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, 'a') + "\r\n";
        // Up to 32 MB, unless the service answers (or closes) first.
        int sent = 0;
        for (; sent < 512 && socket.state() == QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0; ++sent) {
            socket.write(chunk);
            if (!socket.waitForBytesWritten(5000))
                break;
        }
        QVERIFY2(sent < 512, "the whole 32 MB went in");
        QCOMPARE(statusOf(socket), 413);
        const qint64 after = pagora::test::residentKb(store.processId());
        if (before > 0 && after > 0)
            QVERIFY2(after - before < 64 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(after - before)));
        QCOMPARE(exchange(store.port(), get("/api/get/version")), 200);
    }

    // Twenty clients sending their headers a line at a time, or their body a few bytes at a time:
    // others are answered meanwhile, and the slow ones are cut off once their time for a request
    // is over.
    void slowClientsAreCutOffAndOthersAnswered_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("headers") << QByteArray("GET /api/get/version HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                                 << QByteArray("X-Slow: 1\r\n");
        QTest::newRow("body") << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                            "Content-Type: application/json\r\nContent-Length: 100000\r\n\r\n{")
                              << QByteArray("\"a\": 1, ");
    }
    void slowClientsAreCutOffAndOthersAnswered()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, piece);
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 20; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(store.port()));
            QVERIFY(socket->waitForConnected(5000));
            socket->write(start);
            socket->flush();
            slow.push_back(std::move(socket));
        }
        // One more piece every 300 ms: well within the per-read timeout, for ever.
        QTimer trickle;
        connect(&trickle, &QTimer::timeout, this, [&] {
            for (auto &socket : slow) {
                if (socket->state() == QAbstractSocket::ConnectedState) {
                    socket->write(piece);
                    socket->flush();
                }
            }
        });
        trickle.start(300);
        QCOMPARE(exchange(store.port(), get("/api/get/version")), 200);
        const auto allCut = [&] {
            for (auto &socket : slow) {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allCut(), 15000);
        trickle.stop();
        QCOMPARE(exchange(store.port(), get("/api/get/version")), 200);
    }

    // The test controls answer only requests that name this machine.
    void adminNamesLoopbackHostsOnly_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<int>("status");
        QTest::newRow("127.0.0.1") << QByteArray("127.0.0.1:1") << 200;
        QTest::newRow("localhost") << QByteArray("localhost:1") << 200;
        QTest::newRow("[::1]") << QByteArray("[::1]:1") << 200;
        QTest::newRow("a rebound name") << QByteArray("evil.example:1") << 403;
        QTest::newRow("a look-alike") << QByteArray("127.0.0.1.evil.example:1") << 403;
        QTest::newRow("no port") << QByteArray("evil.example") << 403;
    }
    void adminNamesLoopbackHostsOnly()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, status);
        QCOMPARE(exchange(store.port(), get("/__admin/faults", host)), status);
    }

    // Ten failed sign-ins within a minute stop that phone's sign-ins, the right password too;
    // another phone is not touched. (Last here: the demo phone stays held for a minute.)
    void guessedPasswordIsThrottled()
    {
        const QString phone = StoreProcess::demoPhoneNormalised();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(exchange(store.port(), login(phone, QStringLiteral("wrong-%1").arg(i), store.port())), 422);
        QCOMPARE(exchange(store.port(), login(phone, StoreProcess::demoPassword(), store.port())), 429);
        QCOMPARE(exchange(store.port(), login(QStringLiteral("989121112233"), QStringLiteral("wrong"), store.port())), 422);
    }
};

QTEST_MAIN(TestStoreHostile)
#include "tst_store_hostile.moc"
