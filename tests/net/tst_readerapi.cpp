/*
 * Covers the static Api client and the form encoder against a local server. Api keeps one header
 * map for all calls: setCookie, setHeader and post change it and later requests send it, which is
 * why init clears it before each case. Answers pass through parseResponseBody, which returns
 * decoded JSON, the answer itself, or a map with "error" and "statusCode", depending on the status
 * and the body.
 */
#include "net/Api.h"
#include "net/FormBody.h"
#include "support/MiniHttpServer.h"

#include <QTcpServer>
#include <QTest>

using namespace pagora::net;
using pagora::test::MiniHttpServer;

namespace {
// Runs the event loop while it waits and aborts the run after ten seconds, because result() would
// block on an unfinished future.
template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("request did not finish");
    return future.result();
}
} // namespace

class TestReaderApi : public QObject
{
    Q_OBJECT
    MiniHttpServer m_server;

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init()
    {
        m_server.clear();
        m_server.respondWith(200, "{}");
        Api::headers().clear();
    }

    void getSendsSharedHeadersAndAuthorization()
    {
        // Despite its name, setCookie also fills the Authorization header, which is what the
        // server is asked about below.
        Api::setCookie("reader-token");
        m_server.respondWith(200, "{\"ok\":true}");
        const ApiAnswer answer = await(Api::get(m_server.baseUrl() + "/fast-api/e-books/b1/preview"));
        QVERIFY(answer.received);
        QCOMPARE(m_server.requests().first().header("Authorization"), QByteArray("reader-token"));
        QCOMPARE(Api::parseResponseBody(answer).toMap().value("ok").toBool(), true);
    }

    void parseResponseBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("code");
        QTest::newRow("200 json") << 200 << QByteArray("[1]") << "" << 0;
        // A 200 that does not parse gives an error map whose text is the reason phrase "OK" and
        // whose code is 200. Callers have to look for the "error" key, as the code alone seems
        // fine.
        QTest::newRow("200 not json") << 200 << QByteArray("<x>") << "OK" << 200;
        // 201 and 310 are the two ends of the range whose answers are handed back undecoded.
        QTest::newRow("201 answer itself") << 201 << QByteArray("{}") << "" << 201;
        QTest::newRow("310 answer itself") << 310 << QByteArray("{}") << "" << 310;
        QTest::newRow("404 error map") << 404 << QByteArray("gone") << "Not Found" << 404;
        QTest::newRow("500 error map") << 500 << QByteArray("x") << "Internal Server Error" << 500;
    }

    void parseResponseBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(int, code);
        m_server.respondWith(status, body);
        const ApiAnswer answer = await(Api::get(m_server.baseUrl() + "/api/x"));
        const QVariant parsed = Api::parseResponseBody(answer);
        // Three shapes can come back. The first branch looks only at the list, so the 0 in its
        // row's code column is never compared.
        if (status == 200 && error.isEmpty()) {
            QCOMPARE(parsed.toList().size(), 1);
        } else if (status >= 201 && status <= 310) {
            // The variant holds the ApiAnswer itself, so reading it as a map would find neither an
            // error nor a code.
            QVERIFY(parsed.canConvert<ApiAnswer>());
            QCOMPARE(parsed.value<ApiAnswer>().statusCode, code);
        } else {
            QCOMPARE(parsed.toMap().value("error").toString(), error);
            QCOMPARE(parsed.toMap().value("statusCode").toInt(), code);
        }
    }

    void connectionErrorIs600()
    {
        // Taking a free port and closing it again gives an address that refuses connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QStringLiteral("http://127.0.0.1:%1/api/x").arg(probe.serverPort());
        probe.close();
        const ApiAnswer get = await(Api::get(closed));
        QVERIFY(!get.received);
        // 600 lies outside the range of HTTP status codes, so it cannot be confused with a
        // server's answer.
        QCOMPARE(get.statusCode, 600);
        const QVariantMap parsed = Api::parseResponseBody(get).toMap();
        QCOMPARE(parsed.value("error").toString(), QStringLiteral("Connection Error"));
        QCOMPARE(parsed.value("statusCode").toInt(), 600);
        // put/delete give no answer; parsing that is the same connection error.
        const QVariantMap none = Api::parseResponseBody(await(Api::deleteRequest(closed))).toMap();
        QCOMPARE(none.value("statusCode").toInt(), 600);
    }

    void putIsFormEncodedPost()
    {
        // Puts the JSON content type into the shared map. The put below must replace it for its
        // own request only.
        Api::setHeader();
        Api::setCookie("t");
        await(Api::put(m_server.baseUrl() + "/api/annotations/a1",
                       {{"color", "#ff0"}, {"type", "highlight"}, {"text", "a b&c"}}));
        const auto &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(request.body.contains("color=%23ff0"));
        // In "a b&c" the space becomes a plus sign and the ampersand %26; left as it is, the
        // ampersand would end the field and begin another named "c".
        QVERIFY(request.body.contains("text=a+b%26c"));
        // The shared map keeps its JSON content type for later requests.
        QCOMPARE(Api::headers().value("Content-Type"), QStringLiteral("application/json"));
    }

    void formFieldsEncodedFully_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("plus") << "C++" << QByteArray("C%2B%2B");
        QTest::newRow("equation") << "a+b=c" << QByteArray("a%2Bb%3Dc");
        QTest::newRow("percent") << "50%" << QByteArray("50%25");
        // The percent sign itself must be escaped, or the receiver would decode %41 to "A".
        QTest::newRow("escape-looking") << "%41" << QByteArray("%2541");
        QTest::newRow("ampersand") << "x&y" << QByteArray("x%26y");
        QTest::newRow("space") << "a b" << QByteArray("a+b");
        QTest::newRow("unreserved") << "Az09-._*" << QByteArray("Az09-._*");
        QTest::newRow("zwnj") << QString::fromUtf8("می\u200cخواهم") << QByteArray("%D9%85%DB%8C%E2%80%8C%D8%AE%D9%88%D8%A7%D9%87%D9%85");
        // QString stores this character as two UTF-16 units. They must be joined into one
        // four-byte UTF-8 sequence before escaping, not encoded half by half.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600") << QByteArray("%F0%9F%98%80");
    }

    void formFieldsEncodedFully()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, wire);
        QCOMPARE(FormBody::encodeComponent(text), wire);
        // The pair is built from the same encoding, so "C++" travels as text=C%2B%2B.
        QCOMPARE(FormBody::encode({{"text", text}}), QByteArray("text=") + wire);
    }

    void postUpdatesAndClearsAuthorization()
    {
        m_server.respondWith(200, "{\"auth\":\"fresh\"}");
        await(Api::post(m_server.baseUrl() + "/api/x", "{}"));
        // post reads "auth" from the reply and keeps it for the next requests, with no call by the
        // user of Api.
        QCOMPARE(Api::headers().value("Authorization"), QStringLiteral("fresh"));
        m_server.respondWith(401, "{\"auth\":null}");
        await(Api::post(m_server.baseUrl() + "/api/x", "{}"));
        QVERIFY(!Api::headers().contains("Authorization"));
        // A null "auth" removes Authorization, but the cookie entry stays and holds the word
        // "null", so the presence of a cookie does not mean that someone is signed in.
        QCOMPARE(Api::headers().value("cookie"), QStringLiteral("null"));
    }
};

QTEST_GUILESS_MAIN(TestReaderApi)
#include "tst_readerapi.moc"
