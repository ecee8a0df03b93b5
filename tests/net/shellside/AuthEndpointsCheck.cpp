/*
 * Drives the auth requests against a local HTTP server and checks both directions: the method,
 * target, headers and body that go out, and the result or failure made from the answer. One server
 * serves the whole class, and initTestCase() points the shared ServiceContext at it. A test sets
 * the answer with respondWith(), awaits the future and only then reads the recorded request.
 */
#include "net/ServiceContext.h"
#include "net/failures/Failures.h"
#include "shell/auth/AuthApi.h"
#include "shell/auth/AuthUsecase.h"
#include "storage/SettingsStore.h"
#include "support/MiniHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace pagora::shell;
using namespace pagora::net;
using pagora::test::MiniHttpServer;

namespace {
// Keeps the event loop turning while it waits, because Qt's network classes make progress through
// it and a blocking wait would stall them. After 10 seconds it ends the whole process: QVERIFY
// cannot be used in a function that returns a value.
template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("request did not finish");
    return future.result();
}

// A body that is not a JSON object comes back as an empty object, so the caller's comparison fails
// instead of the parsing.
QJsonObject bodyOf(const MiniHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}
} // namespace

class AuthEndpointsCheck : public QObject
{
    Q_OBJECT
    MiniHttpServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        auto &context = ServiceContext::instance();
        QVERIFY(context.setBaseAddress(m_server.baseUrl()));
        context.setMacIdProvider([] { return QStringLiteral("Windows-abc"); });
        // A token is on offer for every request, which gives the missing authorization header in
        // descriptions() its meaning: the endpoint leaves it out although one is available.
        context.setTokenProvider([] { return QStringLiteral("tok"); });
    }
    void init()
    {
        // Runs before each test and each data row, so requests().first() is the first request of
        // the current row and no answer is carried over.
        m_server.clear();
        m_server.respondWith(200, "{}");
    }

    // The enum travels as an int and is cast back in descriptions(). The target column holds path
    // and query as the server sees them, so the register row includes "?lang=fa".
    void descriptions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("sendsMacId");
        QTest::newRow("login") << int(AuthApiType::login) << QByteArray("POST") << QByteArray("/api/auth/login") << true;
        QTest::newRow("register") << int(AuthApiType::register_) << QByteArray("POST")
                                  << QByteArray("/api/auth/register?lang=fa") << true;
        QTest::newRow("phone verify") << int(AuthApiType::phoneVerification) << QByteArray("POST")
                                      << QByteArray("/api/auth/phone/verify") << true;
        QTest::newRow("reset") << int(AuthApiType::forgotPassword) << QByteArray("POST")
                               << QByteArray("/api/auth/reset-password") << true;
        QTest::newRow("devices") << int(AuthApiType::devices) << QByteArray("POST") << QByteArray("/api/auth/devices")
                                 << false;
        QTest::newRow("version") << int(AuthApiType::version) << QByteArray("GET") << QByteArray("/api/get/version")
                                 << false;
    }

    void descriptions()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(bool, sendsMacId);
        AuthApi api(static_cast<AuthApiType>(type));
        // mid(1) drops the leading slash, since the joining one is already added:
        // "/api/auth/login" becomes "api/auth/login" after the base and "/".
        QCOMPARE(api.address(), m_server.baseUrl() + "/" + QString::fromLatin1(target.mid(1)));
        await(api.request());
        const auto &request = m_server.requests().first();
        QCOMPARE(request.method, verb);
        QCOMPARE(request.target, target);
        // Compared with the column in both directions, so the devices and version rows fail if the
        // header does appear.
        QCOMPARE(request.headers.contains("macid"), sendsMacId);
        if (sendsMacId)
            QCOMPARE(request.header("MacId"), QByteArray("Windows-abc"));
        // No auth endpoint sends the access token.
        QVERIFY(!request.headers.contains("authorization"));
    }

    void devicesRoundTrip()
    {
        m_server.respondWith(200, R"({"id":3,"mac_id":"Windows-abc","type":"desktop","screen":"desktop",
            "app_version":"100","model":"m","os_version":"","created_at":"c","updated_at":"u","client_id":1,
            "client":{"id":1,"platform":"desktop","version":"100","created_at":"c","updated_at":"u"}})");
        AuthUsecase usecase;
        // The command's fields are given by position: the fourth, "100", must arrive as
        // app_version and the first as mac_id.
        const auto result = await(usecase.devices({"Windows-abc", "desktop", "desktop", "100", "m"}));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().macId, QStringLiteral("Windows-abc"));
        const QJsonObject sent = bodyOf(m_server.requests().first());
        QCOMPARE(sent.value("mac_id").toString(), QStringLiteral("Windows-abc"));
        QCOMPARE(sent.value("app_version").toString(), QStringLiteral("100"));
    }

    void versionSendsQuery()
    {
        m_server.respondWith(200, R"({"state":"not required","message":"m","desktop_message":"new"})");
        AuthUsecase usecase;
        const auto result = await(usecase.version({"desktop", "100"}));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().state, QStringLiteral("not required"));
        // The answer has a text of its own for "desktop", so "new" wins there; "other" has none
        // and falls back to the general message "m".
        QCOMPARE(result.value().messageFor("desktop"), QStringLiteral("new"));
        QCOMPARE(result.value().messageFor("other"), QStringLiteral("m"));
        const auto &request = m_server.requests().first();
        // The recorded target is a relative address, which QUrl parses well enough to split off
        // the query. Looking the items up by name leaves their order free.
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)));
        QCOMPARE(query.queryItemValue("type"), QStringLiteral("desktop"));
        QCOMPARE(query.queryItemValue("app_version"), QStringLiteral("100"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    void loginBodiesAndAnswers()
    {
        m_server.respondWith(200, R"({"auth":"issued-token","user":{"title":"کاربر","phone":"989120000000","inviter_id":0}})");
        AuthUsecase usecase;
        const auto result = await(usecase.login({"989120000000", "secret1"}));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().auth, QStringLiteral("issued-token"));
        QCOMPARE(result.value().user->title, QStringLiteral("کاربر"));
        const auto &request = m_server.requests().first();
        // The whole object is compared, so an extra field would fail too. The phone number goes
        // out under the name "username".
        QCOMPARE(bodyOf(request), (QJsonObject{{"username", "989120000000"}, {"password", "secret1"}}));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));

        // The fields are new password, code, phone and tracking code. One command serves both
        // steps: phoneVerification() sends only the phone, while forgotPassword() sends the other
        // three and leaves the phone out.
        ForgotPasswordCommand reset{"newpass", "123456", "98912", "trk"};
        m_server.respondWith(200, R"({"phone":"98912","tracking_code":"trk"})");
        const auto verify = await(usecase.phoneVerification(reset));
        QCOMPARE(verify.value().trackingCode, QStringLiteral("trk"));
        // Requests pile up within a test, so from the second call on the newest one is read with
        // last().
        QCOMPARE(bodyOf(m_server.requests().last()), (QJsonObject{{"phone", "98912"}}));

        m_server.respondWith(200, R"({"auth":"t2"})");
        await(usecase.forgotPassword(reset));
        QCOMPARE(bodyOf(m_server.requests().last()),
                 (QJsonObject{{"password", "newpass"}, {"code", "123456"}, {"tracking_code", "trk"}}));

        // The answer set for the reset is still in force here. The trailing underscore is needed
        // because "register" is a C++ keyword.
        await(usecase.register_({"نام", "98912", "pw1234", "123456", "trk"}));
        QCOMPARE(bodyOf(m_server.requests().last()).value("tracking_code").toString(), QStringLiteral("trk"));
    }

    // Two rows fail by status. The other two answer 200 but with a body that cannot become a login
    // record: "auth" is absent, or is the number 12 instead of text.
    void everyFailureIsFlattened_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("422 message") << 422 << QByteArray(R"([{"message":"wrong"}])");
        QTest::newRow("500") << 500 << QByteArray("x");
        QTest::newRow("no token in answer") << 200 << QByteArray(R"({"user":{}})");
        QTest::newRow("token of wrong type") << 200 << QByteArray(R"({"auth":12})");
    }

    void everyFailureIsFlattened()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server.respondWith(status, body);
        // The temporary use case lives until the full expression ends, so it outlasts the wait for
        // its own request.
        const auto result = await(AuthUsecase().login({"98912", "pw"}));
        QVERIFY(result.isFailure());
        QVERIFY(result.failure().is<ServerFailure>());
        // Even the 422 row, whose body says "wrong", must give an empty message: callers learn
        // that the request failed, not why.
        QCOMPARE(result.failure().message(), QString());
    }
};

QTEST_GUILESS_MAIN(AuthEndpointsCheck)
#include "AuthEndpointsCheck.moc"
