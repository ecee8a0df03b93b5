// Fault modes of pagora-store (latency, forced status, a body cut halfway, a slow body, a stray
// search hit), the loopback admin endpoint that sets them, and answers to bad input.
#include "server/StoreTestServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <thread>

using pagora::test::StoreTestServer;

// Runs pagora-store and talks to it over HTTP: a test posts a fault rule to /__admin/faults, sends
// an ordinary request and checks how the answer was spoiled. One store, started in initTestCase
// and kept in m_store, serves nearly all tests, so a rule set by one would reach the next if
// cleanup did not delete it. Command line options are read at start, so the tests for those start
// stores of their own. The later tests send refused or malformed requests and many requests at
// once, and check that the store keeps answering.
class StoreFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Started here so that a failed start is reported with its error. When initTestCase fails,
        // Qt Test runs none of the test functions, so they use m_store without checking it.
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
    }

    // Qt Test calls this after each test function and each data row, also when a check failed
    // halfway, so a rule without a times limit cannot outlive its test. The delete resets the
    // latency as well as the rules: adminRefusesWhatAPageCanSend counts on finding both empty.
    void cleanup()
    {
        QCOMPARE(m_store->del(QStringLiteral("/__admin/faults")).status, 200);
    }

    void forcedStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("422") << 422;
        QTest::newRow("500") << 500;
        QTest::newRow("503") << 503;
        // A success code can be forced too, not only errors.
        QTest::newRow("201") << 201;
    }

    void forcedStatus()
    {
        QFETCH(int, status);
        // The pattern is a regular expression matched against the path. Anchored like this it
        // takes in /api/books/fx-alpha and leaves /api/get/version alone.
        QCOMPARE(m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("status")},
                                                                  {QStringLiteral("pattern"), QStringLiteral("^/api/books/")},
                                                                  {QStringLiteral("status"), status}})
                     .status,
                 200);
        const auto reply = m_store->get(QStringLiteral("/api/books/fx-alpha"));
        QCOMPARE(reply.status, status);
        if (status == 422) // the form the client reads its message from
            QVERIFY(!reply.array().at(0).toObject().value(QLatin1String("message")).toString().isEmpty());
        // Other paths are untouched.
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 200);
    }

    void forcedStatusForAFewAnswers()
    {
        // Each spoiled answer uses up one of the rule's times: with 2, the first two requests get
        // 503 and the third is served as usual. The pattern has no anchor, so it matches inside
        // /api/get/version.
        m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("status")},
                                                          {QStringLiteral("pattern"), QStringLiteral("version")},
                                                          {QStringLiteral("status"), 503},
                                                          {QStringLiteral("times"), 2}});
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 503);
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 503);
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 200);
    }

    // A search answer leads with a copy of its first hit on the chosen page; the rest is as sent.
    void strayHit()
    {
        const QString token = m_store->signIn();
        QVERIFY(!token.isEmpty());
        const QString search = QStringLiteral("/api/book/search/fx-alpha?q=") + StoreTestServer::encoded(QStringLiteral("جدول"));
        // The answer before any rule is set, to compare with. It must hold at least one hit, as
        // the stray one is a copy of the first.
        const QJsonArray plain = m_store->get(search, token).object().value(QLatin1String("data")).toArray();
        QVERIFY(!plain.isEmpty());
        // Page 9999 marks the copy, and times 1 leaves the last search of this test unspoiled.
        QCOMPARE(m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("hit")},
                                                                  {QStringLiteral("pattern"), QStringLiteral("/api/book/search/")},
                                                                  {QStringLiteral("page"), 9999},
                                                                  {QStringLiteral("times"), 1}})
                     .status,
                 200);
        const auto reply = m_store->get(search, token);
        QCOMPARE(reply.status, 200);
        const QJsonArray data = reply.object().value(QLatin1String("data")).toArray();
        // With 3 plain hits, 4 come back: the copy at index 0, then the plain ones unchanged at 1
        // to 3.
        QCOMPARE(data.size(), plain.size() + 1);
        QCOMPARE(data.at(0).toObject().value(QLatin1String("page_index")).toInt(), 9999);
        QCOMPARE(data.at(0).toObject().value(QLatin1String("preview")), plain.at(0).toObject().value(QLatin1String("preview")));
        QJsonArray rest = data;
        rest.removeFirst();
        QCOMPARE(rest, plain);
        // Once only.
        QCOMPARE(m_store->get(search, token).object().value(QLatin1String("data")).toArray(), plain);
    }

    void cutBody()
    {
        // Without times the rule holds until it is deleted, which is why the test deletes it
        // itself before asking for the whole body.
        m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("cut")},
                                                          {QStringLiteral("pattern"), QStringLiteral("/preview$")}});
        const auto reply = m_store->get(QStringLiteral("/fast-api/e-books/fx-delta/preview"));
        // The length is announced, half of it arrives, then the connection closes.
        QVERIFY(!reply.answered);
        // httplib gives Read when the connection ends before the announced length has arrived.
        QCOMPARE(reply.error, httplib::Error::Read);
        m_store->del(QStringLiteral("/__admin/faults"));
        const auto whole = m_store->get(QStringLiteral("/fast-api/e-books/fx-delta/preview"));
        QCOMPARE(whole.status, 200);
        QVERIFY(whole.json().isObject());
    }

    // The HTTP client in cutBody only says that reading failed. A plain socket shows the bytes
    // themselves, so the announced and the received length can be compared.
    void cutBodyOnARawSocket()
    {
        m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("cut")},
                                                          {QStringLiteral("pattern"), QStringLiteral("bookstore")}});
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_store->port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET /bookstore HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray all;
        // Ends when the store closes the connection, or after 5 s without new data. Bytes may
        // still be buffered at that moment, so one more read follows the loop.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            all += socket.readAll();
        all += socket.readAll();
        const int headerEnd = all.indexOf("\r\n\r\n");
        QVERIFY(headerEnd > 0);
        // Header names may come in any case, so they are lowered before the search.
        const QByteArray headers = all.left(headerEnd).toLower();
        const int at = headers.indexOf("content-length:");
        QVERIFY(at > 0);
        // 15 is the length of "content-length:", and the value runs up to the next carriage
        // return. With the name at 50 and the return at 70, 5 characters from 65 are taken, "
        // 2000", which trims to 2000.
        const qint64 announced = headers.mid(at + 15, headers.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        // The 4 bytes of the blank line belong to neither the headers nor the body.
        const qint64 received = all.size() - headerEnd - 4;
        // With an empty body the comparison below would hold without anything being cut.
        QVERIFY(announced > 100);
        // Half is rounded down: of 2001 announced bytes, 1000 arrive.
        QCOMPARE(received, announced / 2);
    }

    void slowBody()
    {
        m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("slow")},
                                                          {QStringLiteral("pattern"), QStringLiteral("/preview$")},
                                                          {QStringLiteral("ms"), 40},
                                                          {QStringLiteral("chunk"), 512}});
        QElapsedTimer timer;
        timer.start();
        const auto reply = m_store->get(QStringLiteral("/fast-api/e-books/fx-alpha/preview"));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.json().isObject()); // complete, only slow
        // Rounded up, as the last piece may be short: 1300 bytes make (1300 + 511) / 512 = 3
        // pieces.
        const int pieces = int((reply.body.size() + 511) / 512);
        QVERIFY(pieces >= 3);
        // The pauses fall between pieces, so 3 pieces take at least 2 * 40 = 80 ms, less 5 ms for
        // timer rounding. There is no upper limit, so a busy machine does not fail the test.
        QVERIFY(timer.elapsed() >= (pieces - 1) * 40 - 5);
    }

    void latency()
    {
        // No pattern is given, and the version request is delayed all the same.
        m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("latency")},
                                                          {QStringLiteral("ms"), 150}});
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 200);
        QVERIFY(timer.elapsed() >= 145);
        // The admin endpoint itself is never delayed or broken.
        const auto state = m_store->get(QStringLiteral("/__admin/faults"));
        QCOMPARE(state.object().value(QLatin1String("latency_ms")).toInt(), 150);
    }

    void faultsFromTheCommandLine()
    {
        // A status fault is written kind:status:pattern, a cut only kind:pattern. The shared store
        // already runs without these options, so this test starts another.
        StoreTestServer store({QStringLiteral("--latency"), QStringLiteral("100"), QStringLiteral("--fault"),
                               QStringLiteral("status:503:^/api/cities"), QStringLiteral("--fault"),
                               QStringLiteral("cut:^/bookstore")});
        QVERIFY2(store.ok(), qPrintable(store.error()));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(store.get(QStringLiteral("/api/cities")).status, 503);
        // The latency applies to an answer with a forced status too: only that one request has
        // been timed so far.
        QVERIFY(timer.elapsed() >= 95);
        QVERIFY(!store.get(QStringLiteral("/bookstore")).answered);
        QCOMPARE(store.get(QStringLiteral("/api/degrees")).status, 200);
    }

    // Each row is a command line with one thing wrong. "cut:(" fails because an unclosed group is
    // not a valid regular expression.
    void badFaultDescriptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown kind") << QStringList{QStringLiteral("--fault"), QStringLiteral("melt:/x")};
        QTest::newRow("bad status") << QStringList{QStringLiteral("--fault"), QStringLiteral("status:99:/x")};
        QTest::newRow("bad pattern") << QStringList{QStringLiteral("--fault"), QStringLiteral("cut:(")};
        QTest::newRow("bad latency") << QStringList{QStringLiteral("--latency"), QStringLiteral("soon")};
        QTest::newRow("bad code") << QStringList{QStringLiteral("--demo-code"), QStringLiteral("12ab")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--open-to-all")};
    }

    // A store given a bad option must not start, and must say why.
    void badFaultDescriptions()
    {
        QFETCH(QStringList, args);
        StoreTestServer store(args);
        QVERIFY(!store.ok());
        QVERIFY(!store.error().isEmpty());
    }

    // The same kinds of mistake sent to a running store: it answers 422 and goes on serving, where
    // a bad option keeps it from starting.
    void adminRejectsBadRules()
    {
        QCOMPARE(m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("explode")}}).status,
                 422);
        QCOMPARE(m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("status")},
                                                                  {QStringLiteral("status"), 1000}})
                     .status,
                 422);
        QCOMPARE(m_store->post(QStringLiteral("/__admin/faults"), {{QStringLiteral("kind"), QStringLiteral("cut")},
                                                                  {QStringLiteral("pattern"), QStringLiteral("[")}})
                     .status,
                 422);
    }

    // A web page in the user's browser can reach 127.0.0.1 too: it sends an Origin, and without
    // asking first it can only send text/plain or a form. Neither drives the test controls.
    void adminRefusesWhatAPageCanSend_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        // These first three rows send no Origin, so the content type alone must bring the 415.
        QTest::newRow("text/plain JSON") << "POST" << QByteArray("text/plain") << QByteArray() << 415;
        QTest::newRow("form") << "POST" << QByteArray("application/x-www-form-urlencoded") << QByteArray() << 415;
        QTest::newRow("no content type") << "POST" << QByteArray() << QByteArray() << 415;
        // Here the content type is the accepted one, so the Origin alone must bring the 403.
        QTest::newRow("JSON from a page") << "POST" << QByteArray("application/json")
                                          << QByteArray("http://evil.example") << 403;
        // Browsers send the word null as Origin for a page without an origin of its own, such as a
        // sandboxed frame. It counts as a page like a named one.
        QTest::newRow("delete from a page") << "DELETE" << QByteArray() << QByteArray("null") << 403;
        QTest::newRow("read from a page") << "GET" << QByteArray() << QByteArray("http://evil.example") << 403;
    }

    void adminRefusesWhatAPageCanSend()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        httplib::Headers headers;
        // An empty column means no Origin header at all, not one with an empty value.
        if (!origin.isEmpty())
            headers.emplace("Origin", origin.toStdString());
        // A valid rule, so nothing in the body can be the reason for the refusal. Were it
        // accepted, the state read below would show 5000 instead of 0.
        const QByteArray body = method == QLatin1String("POST") ? QByteArray("{\"kind\": \"latency\", \"ms\": 5000}")
                                                                 : QByteArray();
        const auto reply = m_store->send(method.toStdString(), QStringLiteral("/__admin/faults"), body,
                                         contentType.toStdString(), {}, headers);
        QCOMPARE(reply.status, status);
        // No rule was added: the service answers at once.
        const auto state = m_store->get(QStringLiteral("/__admin/faults"));
        QCOMPARE(state.status, 200);
        // Compared as text, so this depends on the store writing its JSON without spaces, and on
        // cleanup having cleared what earlier tests set.
        QVERIFY2(state.body.contains("\"latency_ms\":0") && state.body.contains("\"rules\":[]"),
                 state.body.constData());
        // The test programs themselves (JSON, no Origin) still drive it.
        QCOMPARE(m_store->post(QStringLiteral("/__admin/version"), {{QStringLiteral("state"), QStringLiteral("up to date")}})
                     .status,
                 200);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("malformed JSON") << "POST" << "/api/auth/login" << QByteArray("{\"username\": ") << 400;
        // Valid JSON is not enough: a list gets the same 400 as a broken body.
        QTest::newRow("JSON list, not an object") << "POST" << "/api/auth/login" << QByteArray("[1,2]") << 400;
        // A known path with the wrong method gives 405; a path the store does not know gives 404.
        QTest::newRow("wrong method") << "DELETE" << "/api/get/version" << QByteArray() << 405;
        QTest::newRow("PATCH") << "PATCH" << "/api/library" << QByteArray("{}") << 405;
        QTest::newRow("unknown path") << "GET" << "/api/nothing/here" << QByteArray() << 404;
        // The encoded slashes keep this one path segment, which decodes to ../../etc. It is
        // expected to be treated as a book that does not exist.
        QTest::newRow("token with a path in it") << "GET" << "/api/books/..%2F..%2Fetc" << QByteArray() << 404;
        // The number is beyond a 32-bit int (at most 2147483647) and must end as a missing page,
        // not wrap round to a real one.
        QTest::newRow("huge page number") << "GET" << "/api/e-books/fx-alpha/pages/v2/99999999999" << QByteArray() << 404;
        QTest::newRow("phone verify without phone") << "POST" << "/api/auth/phone/verify" << QByteArray("{}") << 422;
        // badInput sends no token, so 401 is expected here, not the 422 of the row above for a
        // missing field.
        QTest::newRow("basket add, no orders") << "POST" << "/api/shopping-cart/add" << QByteArray("{}") << 401;
    }

    void badInput()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const auto reply = m_store->send(method.toStdString(), path, body);
        QCOMPARE(reply.status, status);
        QVERIFY(!reply.body.isEmpty()); // a short body, never an empty crash
        // Still alive.
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 200);
    }

    void oversizedBody()
    {
        const QByteArray big(9 * 1024 * 1024, 'a');
        const auto reply = m_store->send("POST", QStringLiteral("/api/auth/login"), big);
        // Both ends are accepted for these 9 MiB: the store may answer 413, or close the
        // connection while the client is still sending, which leaves no answer to read.
        QVERIFY(!reply.answered || reply.status == 413);
        QCOMPARE(m_store->get(QStringLiteral("/api/get/version")).status, 200);
    }

    void manyClientsAtOnce()
    {
        const QString token = m_store->signIn();
        std::vector<std::thread> threads;
        // Atomic because eight threads add to it.
        std::atomic<int> ok{0};
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                for (int j = 0; j < 10; ++j) {
                    // Threads only count. A failed QCOMPARE returns from the function it stands
                    // in, which here would be the lambda, so the check waits for the main thread.
                    if (m_store->get(QStringLiteral("/api/library"), token).status == 200)
                        ++ok;
                }
            });
        }
        // The threads hold references to token and ok, so they must all end before this function
        // does.
        for (auto &t : threads)
            t.join();
        // 8 threads with 10 requests each make 80; a single refused or lost request shows as a
        // smaller number.
        QCOMPARE(ok.load(), 80);
    }

private:
    // Empty until initTestCase fills it, and then kept for the whole run.
    std::unique_ptr<StoreTestServer> m_store;
};

// No window is opened, so an application object without a GUI is enough, also for the QTcpSocket.
QTEST_GUILESS_MAIN(StoreFaultsTest)
#include "tst_store_faults.moc"
