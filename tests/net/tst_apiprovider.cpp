/*
 * Sends requests through TestDescription and BaseClient over real sockets to a scripted local
 * server, then checks both ends: the Result the caller gets and the request the server recorded.
 * The process-wide state (ServiceContext, SettingsStore, captured log lines) outlives a single
 * case, so init puts it back to a known start each time. Cases then script an answer, await the
 * request and read toasts, sign-outs and settings afterwards. Further groups cover broken
 * connections, body gathering, the limit per host, cancelling, decoding into models and the rule
 * for base addresses.
 */
#include "TestDescription.h"
#include "net/APIProvider.h"
#include "net/BaseClient.h"
#include "net/HttpTransport.h"
#include "net/MultipartBody.h"
#include "net/RepositoryCall.h"
#include "net/ServiceContext.h"
#include "net/failures/Failures.h"
#include "storage/SettingsStore.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/MiniHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace pagora::net;
using pagora::storage::SettingsStore;
using pagora::test::MiniHttpServer;

using pagora::test::await;
using pagora::test::filesContaining;

class TestApiProvider : public QObject
{
    Q_OBJECT

private:
    MiniHttpServer m_server;
    // Filled by the hooks that init installs; the list keeps duplicates, so a toast shown twice
    // fails a comparison with one entry.
    QStringList m_toasts;
    int m_signOuts = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // Capture runs for the whole class and cleanupTestCase takes it off again; init only
        // empties the lines.
        pagora::test::LogCapture::install();
    }

    void init()
    {
        m_server.clear();
        // Two cases below end with the server still holding requests. Without this line the next
        // case would wait for an answer that nobody releases.
        m_server.setHold(false);
        m_server.respondWith(200, "{}");
        m_toasts.clear();
        m_signOuts = 0;
        pagora::test::LogCapture::lines().clear();
        auto &context = ServiceContext::instance();
        // Reset has to come before the address and the hooks, which are meant to last into the
        // test.
        context.reset();
        QVERIFY(context.setBaseAddress(m_server.baseUrl()));
        context.setTransientMessageHook([this](const QString &text) { m_toasts.append(text); });
        context.setSignOutHook([this] { ++m_signOuts; });
        auto *settings = SettingsStore::instance();
        // All three values start out non-empty, so a sign-out that clears them can be told from
        // one that did nothing.
        settings->setValue(QStringLiteral("Token"), QStringLiteral("tok-1"));
        settings->setValue(QStringLiteral("UserInfo"), QVariantMap{{QStringLiteral("title"), QStringLiteral("u")}});
        settings->setValue(QStringLiteral("Basket"), QStringLiteral("[1]"));
    }

    // Each row is one answer with all its effects. Success needs both status 200 and a body that
    // parses as JSON; the sign-out and the toast have their own columns because most failures
    // cause neither.
    void statusMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("failureName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signsOut");
        QTest::addColumn<QString>("toast");

        // The fallback text, expected where the answer's body is not used as the message.
        const QString generic = QStringLiteral("خطایی رخ داد");
        QTest::newRow("200 json") << 200 << QByteArray("{\"a\":1}") << true << "" << "" << false << "";
        // Even a 2xx status other than 200 is a failure, and it gets the same treatment as the
        // unlisted 418 below: the body is ignored and the code goes into the text.
        QTest::newRow("201 is a failure") << 201 << QByteArray("{}") << false << "FetchDataException"
                                          << "Error occured with code : 201" << false << "";
        // 400 ends the session just as 401 does, but its body "bad" is dropped for the generic
        // text, while 401 passes "expired" on as the message.
        QTest::newRow("400 signs out") << 400 << QByteArray("bad") << false << "UnAuthorizedException"
                                       << generic << true << "";
        QTest::newRow("401 signs out, body") << 401 << QByteArray("expired") << false
                                             << "UnAuthorizedException" << "expired" << true << "";
        QTest::newRow("402") << 402 << QByteArray("pay") << false << "PaymentRequiredException" << "pay" << false << "";
        QTest::newRow("403") << 403 << QByteArray("no") << false << "ForbiddenException" << "no" << false << "";
        QTest::newRow("404") << 404 << QByteArray("gone") << false << "NotFoundException" << "gone" << false << "";
        // 404 and 405 share one failure type, so code that tests for NotFoundException handles
        // both.
        QTest::newRow("405") << 405 << QByteArray("verb") << false << "NotFoundException" << "verb" << false << "";
        // The text must sit in a list of objects. Here "x" becomes both the failure message and
        // the toast; in the next row the same text in a bare object is not recognised, which gives
        // ServerFailure, the generic text and no toast.
        QTest::newRow("422 message list") << 422 << QByteArray("[{\"message\":\"x\"}]") << false
                                          << "UnprocessableContent" << "x" << false << "x";
        QTest::newRow("422 without list") << 422 << QByteArray("{\"message\":\"x\"}") << false
                                          << "ServerFailure" << generic << false << "";
        QTest::newRow("500") << 500 << QByteArray("boom") << false << "InternalServerError" << "boom" << false << "";
        QTest::newRow("503") << 503 << QByteArray("later") << false << "ServiceUnavailableException"
                             << "later" << false << "";
        QTest::newRow("418 other") << 418 << QByteArray("tea") << false << "FetchDataException"
                                   << "Error occured with code : 418" << false << "";
        // The status alone does not decide: a 200 whose body fails to parse ends as ServerFailure
        // with the generic text.
        QTest::newRow("200 not json") << 200 << QByteArray("<html>") << false << "ServerFailure"
                                      << generic << false << "";
    }

    void statusMapping()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, failureName);
        QFETCH(QString, message);
        QFETCH(bool, signsOut);
        QFETCH(QString, toast);

        m_server.respondWith(status, body);
        const auto result = await(TestDescription(m_server.baseUrl(), "/x").request());
        QCOMPARE(result.isOk(), ok);
        if (ok) {
            QCOMPARE(result.value().json().toObject().value("a").toInt(), 1);
        } else {
            QCOMPARE(result.failure().name(), failureName);
            QCOMPARE(result.failure().message(), message);
        }
        auto *settings = SettingsStore::instance();
        // Exactly one call is wanted, so a sign-out reported twice for a single answer fails as
        // well.
        QCOMPARE(m_signOuts, signsOut ? 1 : 0);
        if (signsOut) {
            // A removed key and one set to an empty string both pass, because toString() gives an
            // empty string for either.
            QCOMPARE(settings->value("Token").toString(), QString());
            QCOMPARE(settings->value("UserInfo").toString(), QString());
            QCOMPARE(settings->value("Basket").toString(), QString());
        } else {
            // The planted token must still be there after any answer that does not sign out,
            // including the failures.
            QCOMPARE(settings->value("Token").toString(), QStringLiteral("tok-1"));
        }
        QCOMPARE(m_toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    // BaseClient has its own mapping. It raises the same toast for a 422, yet its failure message
    // is the generic text where TestDescription gives the service's words. The three steps share
    // one function, so the counts build up from step to step.
    void baseClientMapping()
    {
        m_server.respondWith(422, "[{\"message\":\"y\"}]");
        auto result = await(BaseClient::get(m_server.baseUrl() + "/api/search?page=2"));
        QVERIFY(result.isFailure());
        QVERIFY(result.failure().is<UnprocessableContent>());
        QCOMPARE(result.failure().message(), QStringLiteral("خطایی رخ داد"));
        QCOMPARE(m_toasts, QStringList{"y"});

        m_server.respondWith(401, "expired");
        result = await(BaseClient::get(m_server.baseUrl() + "/api/search"));
        QVERIFY(result.failure().is<UnAuthorizedException>());
        // The count is 1 after two requests, which also shows that the 422 before it did not sign
        // out.
        QCOMPARE(m_signOuts, 1);

        m_server.respondWith(200, "[1,2]");
        result = await(BaseClient::get(m_server.baseUrl() + "/api/search"));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().json().toArray().size(), 2);
    }

    // An answer that stops short of the length it announced is a broken connection, not a
    // shorter success (a book archive cut in half must not reach the unpacker).
    void answerCutShortOfItsLengthIsAConnectionFailure()
    {
        m_server.setHandler([](const MiniHttpServer::Request &) {
            MiniHttpServer::Response response;
            response.contentType = "application/zip";
            response.body = QByteArray(3 << 20, 'x');
            // The body has 3 MiB, 3145728 bytes, and the header promises 6291456, so the
            // connection ends with half still owed.
            response.announcedLength = response.body.size() * 2;
            return response;
        });
        // Repeated because the last bytes and the close can reach the client with different timing
        // each round; the round number is printed for the one that fails.
        for (int round = 0; round < 20; ++round) {
            const auto result = await(TestDescription(m_server.baseUrl(), "/archive").request());
            QVERIFY2(!result.isOk(), qPrintable(QString::number(round)));
            QVERIFY(result.failure().is<ConnectionFailure>());
        }
    }

    // The body is gathered as it arrives: every byte, in order, whatever its size against the
    // pieces it comes in.
    void bodyArrivesWholeAndInOrder_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 1000;
        // 262144 bytes fill one piece with nothing left over, and the next row adds a byte that
        // must arrive as a piece of its own. Together they catch an end piece that is lost or
        // added twice.
        QTest::newRow("one piece exactly") << 256 * 1024;
        QTest::newRow("one piece and a byte") << 256 * 1024 + 1;
        QTest::newRow("a book's size") << (12 << 20) + 7;
    }

    void bodyArrivesWholeAndInOrder()
    {
        QFETCH(int, size);
        // The loop below writes every byte, so the uninitialised start never reaches the wire;
        // with size 0 there is nothing to write.
        QByteArray payload(size, Qt::Uninitialized);
        // The pattern moves on by one every 4096 bytes, so it does not line up with the pieces.
        // Byte 0 is 0 and byte 262144, the start of the second piece, is 152; two pieces in the
        // wrong order would therefore not match.
        for (int i = 0; i < size; ++i)
            payload[i] = char((i * 31 + i / 4096) % 251);
        m_server.respondWith(200, payload, "application/zip");
        TestDescription description(m_server.baseUrl(), "/zip/download");
        // Raw bytes must be asked for, since this payload is no JSON and the default handling
        // turns such a 200 into a failure.
        description.setResponseType(ResponseType::bytes);
        const auto result = await(description.request());
        QVERIFY(result.isOk());
        // Sizes are compared first, so a short body reports both lengths before the contents are
        // looked at.
        QCOMPARE(result.value().bytes().size(), payload.size());
        QVERIFY(result.value().bytes() == payload);
    }

    // The announced length is the service's word: a wild one sets aside nothing (it once could
    // have asked for a terabyte of memory) and the short body is a broken connection.
    void wildAnnouncedLengthIsAConnectionFailure()
    {
        m_server.setHandler([](const MiniHttpServer::Request &) {
            MiniHttpServer::Response response;
            response.contentType = "application/zip";
            response.body = QByteArray(4096, 'x');
            // 2 to the power of 40, one tebibyte, against 4096 bytes sent. The cast comes before
            // the shift because shifting a 32-bit int by 40 is undefined.
            response.announcedLength = qint64(1) << 40;
            return response;
        });
        const auto result = await(TestDescription(m_server.baseUrl(), "/archive").request());
        QVERIFY(!result.isOk());
        QVERIFY(result.failure().is<ConnectionFailure>());
    }

    void offlineGivesConnectionFailureButBaseClientServerFailure()
    {
        // Port 0 lets the system choose a free port. Closing the probe then leaves an address
        // where nothing listens, so a connection is refused at once. The port is read before
        // close(), as a closed server reports 0.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();

        const auto viaProvider = await(TestDescription(closed, "/library").request());
        QVERIFY(viaProvider.failure().is<ConnectionFailure>());
        QCOMPARE(viaProvider.failure().message(), QString());

        // The same refused connection reads differently here: BaseClient folds it into
        // ServerFailure with the generic text, while the provider keeps the type and leaves the
        // message empty for the caller to fill.
        const auto viaBase = await(BaseClient::get(closed + "/api/search"));
        QVERIFY(viaBase.failure().is<ServerFailure>());
        QCOMPARE(viaBase.failure().message(), QStringLiteral("خطایی رخ داد"));
    }

    void getWithoutHeadersSendsContentType()
    {
        await(TestDescription(m_server.baseUrl(), "/library").request());
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().method, QByteArray("GET"));
        // The description names no headers, so the JSON content type comes from the request code,
        // even on a GET that has no body.
        QCOMPARE(m_server.requests().first().header("Content-Type"), QByteArray("application/json"));
    }

    void addressIsJoinedVerbatimWithQueryAndHeaders()
    {
        ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("ANDROID-"); });
        ServiceContext::instance().setTokenProvider([] { return QStringLiteral("raw-token"); });
        // The path begins with two slashes on purpose: it is appended to "/api" as it stands, and
        // tidying it up would change the address the service sees.
        TestDescription description(m_server.baseUrl(), "//profile", HTTPMethod::get,
                                    APIRequestRepresentable::authHeaders());
        description.setQuery({{"type", "desktop"}, {"app_version", 100}});
        await(description.request());
        const auto &request = m_server.requests().first();
        // 13 is the length of "/api//profile", so the comparison stops just before the query. The
        // query is checked by content and not by the order of its fields.
        QCOMPARE(request.target.left(13), QByteArray("/api//profile"));
        QVERIFY(request.target.contains("type=desktop"));
        QVERIFY(request.target.contains("app_version=100"));
        // The token goes out exactly as the provider returns it, with no scheme word such as
        // "Bearer" in front.
        QCOMPARE(request.header("authorization"), QByteArray("raw-token"));
        QCOMPARE(request.header("MacId"), QByteArray("ANDROID-"));
        // The logged address ends at the path. The whole line is compared, so a query string
        // printed after it would fail here.
        QVERIFY(pagora::test::LogCapture::lines().contains("urlAll: " + m_server.baseUrl() + "/api//profile"));
    }

    void postSendsJsonBody()
    {
        TestDescription description(m_server.baseUrl(), "/auth/login", HTTPMethod::post,
                                    APIRequestRepresentable::macIdJsonHeaders());
        description.setBody(QJsonObject{{"username", "98912"}, {"password", "pw-123456"}});
        await(description.request());
        const auto &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The keys arrive in alphabetical order, "password" before "username", because QJsonObject
        // sorts them; the order in the source has no effect on the wire.
        QCOMPARE(request.body, QByteArray(R"({"password":"pw-123456","username":"98912"})"));
        // Neither the body nor the header values reach the console.
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines()))
            QVERIFY2(!line.contains("pw-123456"), qPrintable(line));
    }

    void putAndDeleteVerbs()
    {
        TestDescription put(m_server.baseUrl(), "/profile", HTTPMethod::put);
        // PUT drops its query and DELETE keeps it: the targets below are "/api/profile" and
        // "/api/bookmark/1?q=1". A parameter set on a PUT never reaches the service, so it has to
        // go into the body.
        put.setQuery({{"ignored", "1"}});
        put.setBody(QJsonObject{{"name", "n"}});
        await(put.request());
        TestDescription del(m_server.baseUrl(), "/bookmark/1", HTTPMethod::delete_);
        del.setQuery({{"q", "1"}});
        await(del.request());
        // Each request was awaited before the next began, so the position in the server's list is
        // certain.
        QCOMPARE(m_server.requests().at(0).method, QByteArray("PUT"));
        QCOMPARE(m_server.requests().at(0).target, QByteArray("/api/profile"));
        QCOMPARE(m_server.requests().at(1).method, QByteArray("DELETE"));
        QCOMPARE(m_server.requests().at(1).target, QByteArray("/api/bookmark/1?q=1"));
    }

    void multipartUpload()
    {
        MultipartBody form;
        // The first two bytes are not valid UTF-8, so a body that passed through a text conversion
        // on its way would arrive changed.
        form.addFile("image", "me.jpg", QByteArray("\xff\xd8jpeg", 6), "image/jpeg");
        TestDescription upload(m_server.baseUrl(), "/profile/upload/image", HTTPMethod::post,
                               APIRequestRepresentable::authHeaders());
        // Bytes and content type must come from the same form, because the header names the
        // boundary that separates the parts in those bytes.
        upload.setRawBody(form.toBytes(), form.contentType());
        QVERIFY(await(upload.request()).isOk());
        const auto &request = m_server.requests().first();
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(request.body.contains("name=\"image\"; filename=\"me.jpg\""));
        QVERIFY(request.body.contains(QByteArray("\xff\xd8jpeg", 6)));
    }

    void tokenNeverReachesTheConsole()
    {
        const QString token = QStringLiteral("very-secret-token-4711");
        ServiceContext::instance().setTokenProvider([token] { return token; });
        // A 401 takes the failure path through both clients, so what they log about a rejected
        // request is covered too.
        m_server.respondWith(401, "nope");
        await(TestDescription(m_server.baseUrl(), "/library", HTTPMethod::get,
                              APIRequestRepresentable::authHeaders()).request());
        BaseClient::headers().insert("authorization", token);
        await(BaseClient::get(m_server.baseUrl() + "/api/search"));
        // This header map is shared by later cases. It is cleared before the checks because a
        // failing QVERIFY returns from the function at once.
        BaseClient::headers().clear();
        // With no captured lines the loop below would pass without having looked at anything.
        QVERIFY(!pagora::test::LogCapture::lines().isEmpty());
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines()))
            QVERIFY2(!line.contains(token), qPrintable(line));
    }

    void atMostFiveInFlightPerHost()
    {
        m_server.setHold(true);
        // The transport is a single shared object and its peak may still hold a value from an
        // earlier case.
        HttpTransport::instance()->resetPeak();
        QList<QFuture<Result<ApiResponse>>> futures;
        for (int i = 0; i < 8; ++i)
            futures.append(TestDescription(m_server.baseUrl(), QStringLiteral("/p/%1").arg(i)).request());
        // With answers held back, eight requests settle at five open on the server and three
        // waiting in the client. The transport's own counts must agree with what the server sees.
        QTRY_COMPARE(m_server.openRequests(), 5);
        const QUrl url(m_server.baseUrl());
        QCOMPARE(HttpTransport::instance()->inFlight(url), 5);
        QCOMPARE(HttpTransport::instance()->queued(url), 3);
        // Answering the first five lets the rest through, never more than five at once.
        while (m_server.requests().size() < 8 || m_server.openRequests() > 0) {
            // Each pass answers whatever is held. The short wait runs the event loop, so queued
            // requests can take the free places and be held for the next pass. The loop ends only
            // when all eight have arrived and none is open.
            m_server.releaseAll();
            QTest::qWait(5);
        }
        for (auto &f : futures)
            QVERIFY(await(f).isOk());
        // Equality shows both that five was reached and that it was not passed, once from the
        // server's side and once from the transport's.
        QCOMPARE(m_server.peakOpenRequests(), 5);
        QCOMPARE(HttpTransport::instance()->peakInFlight(), 5);
    }

    void cancelQueuedAndInFlight()
    {
        m_server.setHold(true);
        CancelToken token;
        TestDescription description(m_server.baseUrl(), "/zip/download");
        description.setCancelToken(token);
        auto future = description.request();
        // Waits until the server holds the request, so that cancel() meets one that is truly under
        // way.
        QTRY_COMPARE(m_server.openRequests(), 1);
        token.cancel();
        const auto result = await(future);
        // A cancel has no failure type of its own: it arrives as ServerFailure, and only
        // isCancelled() sets it apart. Callers must ask for that before they report an error.
        QVERIFY(result.failure().is<ServerFailure>());
        QVERIFY(result.failure().isCancelled());
        m_server.releaseAll();

        CancelToken early;
        // A token cancelled before the request starts must still produce a finished future;
        // otherwise whoever waits for it would hang.
        early.cancel();
        TestDescription second(m_server.baseUrl(), "/zip/download");
        second.setCancelToken(early);
        QVERIFY(await(second.request()).failure().isCancelled());
    }

    void bytesResponseWithProgress()
    {
        const QByteArray payload(200000, 'z');
        m_server.respondWith(200, payload, "application/zip");
        // The description receives only a pointer, so this object has to live until the request is
        // done; the await below sees to that.
        ProgressStream progress;
        QSignalSpy spy(&progress, &ProgressStream::progressMap);
        TestDescription description(m_server.baseUrl(), "/zip/download");
        description.setResponseType(ResponseType::bytes);
        description.setProgressStream(&progress);
        const auto result = await(description.request());
        QVERIFY(result.isOk());
        QCOMPARE(result.value().bytes(), payload);
        QVERIFY(!spy.isEmpty());
        // Just the last report is fixed: 200000 of 200000 bytes. How many come before it depends
        // on the pieces the network delivers.
        const QVariantMap last = spy.last().first().toMap();
        QCOMPARE(last.value("progress").toLongLong(), qint64(payload.size()));
        QCOMPARE(last.value("total").toLongLong(), qint64(payload.size()));
    }

    // Three of the rows answer 200 and still fail, because the body has to fit the model and not
    // merely arrive.
    void repositoryFlattening_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("object decodes") << 200 << QByteArray("{\"auth\":\"t\"}") << true;
        QTest::newRow("wrong JSON type") << 200 << QByteArray("{\"auth\":5}") << false;
        QTest::newRow("array instead of object") << 200 << QByteArray("[]") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("nope") << false;
        QTest::newRow("typed failure") << 404 << QByteArray("gone") << false;
    }

    void repositoryFlattening()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        m_server.respondWith(status, body);
        // An empty optional is the decoder's way to refuse. For {"auth":5} the body is valid JSON,
        // but the value is no string, so the decoder returns nullopt and toModel makes a failure
        // of it.
        auto fromJson = [](const QJsonValue &json) -> std::optional<QString> {
            if (!json.isObject() || !json.toObject().value("auth").isString())
                return std::nullopt;
            return json.toObject().value("auth").toString();
        };
        const auto result = await(toModel<QString>(TestDescription(m_server.baseUrl(), "/auth/login",
                                                                    HTTPMethod::post).request(), fromJson));
        QCOMPARE(result.isOk(), ok);
        if (ok) {
            QCOMPARE(result.value(), QStringLiteral("t"));
        } else {
            // Whatever went wrong, one kind of failure comes out. The 404 also loses its
            // NotFoundException type and its text "gone", so callers of toModel cannot branch on
            // the cause.
            QVERIFY(result.failure().is<ServerFailure>());
            QCOMPARE(result.failure().message(), QString());
        }
    }

    void baseAddressMustBeHttpsUnlessLoopback_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://store.example" << true;
        QTest::newRow("http loopback ip") << "http://127.0.0.1:8080" << true;
        // The closing slash is part of the case: the address is accepted, and the checks below
        // want the slash trimmed.
        QTest::newRow("http localhost") << "http://localhost:8080/" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:9000" << true;
        QTest::newRow("http remote") << "http://store.example" << false;
        // Plain http is for the machine itself; an address in the local network counts as remote.
        QTest::newRow("http lan") << "http://192.168.1.2" << false;
        QTest::newRow("ftp") << "ftp://store.example" << false;
        QTest::newRow("relative") << "store.example" << false;
    }

    void baseAddressMustBeHttpsUnlessLoopback()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        auto &context = ServiceContext::instance();
        const QString before = context.baseAddress();
        QString error;
        QCOMPARE(context.setBaseAddress(address, &error), accepted);
        if (accepted) {
            QVERIFY(!context.baseAddress().endsWith('/'));
            QCOMPARE(context.endpoint(), context.baseAddress() + "/");
        } else {
            QVERIFY(!error.isEmpty());
            // A refused address leaves the previous one in force and explains itself through the
            // error argument.
            QCOMPARE(context.baseAddress(), before);
        }
    }

    void cleanupTestCase()
    {
        pagora::test::LogCapture::uninstall();
    }
};

QTEST_GUILESS_MAIN(TestApiProvider)
#include "tst_apiprovider.moc"
