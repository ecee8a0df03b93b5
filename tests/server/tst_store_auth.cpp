// Accounts of pagora-store: sign-in, one-time codes, registration, password reset, token checks,
// device registration and the switchable version answer.
#include "server/StoreTestServer.h"

#include "lib/StoreContext.h"

#include <QtTest>

using pagora::test::StoreTestServer;

// Drives a store over HTTP and checks the status and JSON of its replies for accounts, tokens,
// devices and version state. Slots ending in _data supply the rows for the slot of the same name,
// which fetches them with QFETCH. One store, created in initTestCase, is shared by the cases, so
// accounts, sign-ins and the version state left by one case are still there for the next. Two
// cases build a store of their own because they change the demo password or need a start option.
// Qt Test runs the slots in declaration order, and the database search at the end relies on the
// registration done earlier.
class StoreAuthTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. When a check fails in here, Qt Test skips the remaining
    // cases, so they can use m_store without testing it again.
    void initTestCase()
    {
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
    }

    // One row is accepted and six are refused. The refusals share status 422, so the status does
    // not tell a wrong password from an unknown phone.
    void signIn_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("normalised phone") << "989120000000" << "pagora-demo" << 200;
        // Only the form the client sends is a username: the service does not normalise for it.
        QTest::newRow("phone with leading zero") << "09120000000" << "pagora-demo" << 422;
        // The same twelve digits as the accepted row, written with Persian digit characters, so
        // the text differs although it reads as the same number.
        QTest::newRow("persian digits") << QString::fromUtf8("۹۸۹۱۲۰۰۰۰۰۰۰") << "pagora-demo" << 422;
        QTest::newRow("plus sign") << "+989120000000" << "pagora-demo" << 422;
        // The phone is right and the last letter is a zero, so the password alone decides this
        // row.
        QTest::newRow("wrong password") << "989120000000" << "pagora-dem0" << 422;
        QTest::newRow("unknown phone") << "989129999999" << "pagora-demo" << 422;
        QTest::newRow("not a phone") << "hello" << "pagora-demo" << 422;
    }

    void signIn()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(int, status);
        const auto reply = m_store->post(QStringLiteral("/api/auth/login"),
                                         {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}});
        QCOMPARE(reply.status, status);
        if (status == 200) {
            // A success has to bring both a token and the account it belongs to; status 200 alone
            // is not enough.
            QVERIFY(!reply.object().value(QLatin1String("auth")).toString().isEmpty());
            QCOMPARE(reply.object().value(QLatin1String("user")).toObject().value(QLatin1String("phone")).toString(),
                     QStringLiteral("989120000000"));
        } else {
            // The client shows the first message of the list to the user: it is Persian.
            const QString message = reply.array().at(0).toObject().value(QLatin1String("message")).toString();
            QVERIFY(!message.isEmpty());
            // The range is the Unicode Arabic block, which includes the Persian letters: U+06A9
            // passes, a Latin letter such as U+0049 does not. at(0) needs a non-empty string,
            // which the check before it ensures by leaving the function on failure.
            QVERIFY(message.at(0).unicode() >= 0x0600 && message.at(0).unicode() <= 0x06FF);
        }
    }

    // Twelve paths with two rows each give 24 GET rows; three more rows cover POST and DELETE,
    // which makes 27.
    void protectedEndpointsNeedAToken_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        // Some paths start with a double slash and are requested exactly so. In the zip path the
        // query value named token is a book's token, which must not count as a sign-in.
        const QStringList paths = {"/api/library", "//profile", "//profile/extra", "/api/e-books/fx-alpha/v2",
                                   "/api/e-books/fx-alpha/pages/v2/0", "/api/e-books/fx-alpha/annotations",
                                   "/api/book/search/fx-alpha?q=x", "/api/zip/download?token=fx-alpha",
                                   "/api/bookmark/get", "/api/shopping-cart", "/api/shopping-cart/pay",
                                   "/api/peygiri/carts/get/user?type=all&page=1"};
        for (const QString &p : paths) {
            // The text before the path keeps the two rows of one path apart in the test output.
            QTest::newRow(qPrintable(QStringLiteral("no token ") + p)) << "GET" << p << QString();
            QTest::newRow(qPrintable(QStringLiteral("unknown token ") + p)) << "GET" << p << "pg_0123456789abcdef";
        }
        QTest::newRow("add to basket without token") << "POST" << "/api/shopping-cart/add" << QString();
        QTest::newRow("delete annotation, unknown token") << "DELETE" << "/api/annotations/ann-demo-1" << "nope";
        QTest::newRow("form update, no token") << "POST" << "/api/annotations/ann-demo-1" << QString();
    }

    // The same small JSON body goes with every method. For the basket row it lacks the orders, yet
    // 401 is expected rather than 422, so the token has to be checked before the body is judged.
    void protectedEndpointsNeedAToken()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, token);
        const auto reply = m_store->send(method.toStdString(), path, "{}", "application/json", token);
        QCOMPARE(reply.status, 401);
    }

    void onlyTheRawTokenSignsIn_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("status");
        QTest::newRow("raw") << QString() << 200;
        QTest::newRow("bearer") << QStringLiteral("Bearer ") << 401;
        QTest::newRow("lower-case bearer") << QStringLiteral("bearer ") << 401;
    }

    // The three rows send a valid token and differ only in what stands before it, so a 401 can
    // come only from the prefix.
    void onlyTheRawTokenSignsIn()
    {
        QFETCH(QString, prefix);
        QFETCH(int, status);
        const QString token = m_store->signIn();
        QVERIFY(!token.isEmpty());
        // The token argument stays empty and the header is written by hand, so that the prefix
        // reaches the service as part of the value.
        const auto reply = m_store->send("GET", QStringLiteral("/api/library"), {}, {}, QString(),
                                         {{"authorization", (prefix + token).toStdString()}});
        QCOMPARE(reply.status, status);
    }

    // Follows one phone from the code request to a password sign-in. The tracking code from the
    // first reply has to go back with the registration, together with the six digits.
    void registrationWithOneTimeCode()
    {
        const QString phone = QStringLiteral("989125550001");
        auto verify = m_store->post(QStringLiteral("/api/auth/phone/verify"), {{QStringLiteral("phone"), phone}});
        QCOMPARE(verify.status, 200);
        const QString tracking = verify.object().value(QLatin1String("tracking_code")).toString();
        QVERIFY(!tracking.isEmpty());

        // The first attempt differs from the later, accepted one in the code alone, so the refusal
        // can be traced to that field.
        QJsonObject body{{QStringLiteral("fullname"), QStringLiteral("مینا رضایی")},
                         {QStringLiteral("phone"), phone},
                         {QStringLiteral("password"), QStringLiteral("secret-1")},
                         {QStringLiteral("code"), QStringLiteral("000000")},
                         {QStringLiteral("tracking_code"), tracking}};
        auto wrong = m_store->post(QStringLiteral("/api/auth/register?lang=fa"), body);
        QCOMPARE(wrong.status, 422);
        QCOMPARE(wrong.array().at(0).toObject().value(QLatin1String("message")).toString(),
                 QStringLiteral("کد تایید وارد شده صحیح نیست"));

        // insert replaces the value under an existing key. The tracking code stays the same, which
        // shows that one wrong try does not use up the code.
        body.insert(QStringLiteral("code"), QStringLiteral("123456"));
        auto ok = m_store->post(QStringLiteral("/api/auth/register?lang=fa"), body);
        QCOMPARE(ok.status, 200);
        const QString token = ok.object().value(QLatin1String("auth")).toString();
        // The name is sent as fullname and comes back as title.
        QCOMPARE(ok.object().value(QLatin1String("user")).toObject().value(QLatin1String("title")).toString(),
                 QStringLiteral("مینا رضایی"));
        QCOMPARE(m_store->get(QStringLiteral("//profile"), token).status, 200);

        // A code is used once.
        QCOMPARE(m_store->post(QStringLiteral("/api/auth/register?lang=fa"), body).status, 422);
        // The new account signs in with its password.
        QVERIFY(!m_store->signIn(phone, QStringLiteral("secret-1")).isEmpty());
    }

    void jsonWithoutItsContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("labelled as a form") << QByteArray("application/x-www-form-urlencoded");
        QTest::newRow("plain text") << QByteArray("text/plain");
    }

    // The body is JSON in each row while the label is absent or says something else. The phone in
    // the reply shows that the body was read as JSON despite the label.
    void jsonWithoutItsContentType()
    {
        QFETCH(QByteArray, contentType);
        // The code request and the registration carry no Content-Type of their own.
        const auto reply = m_store->send("POST", QStringLiteral("/api/auth/phone/verify"),
                                         QByteArray("{\"phone\":\"989125550009\"}"), contentType.toStdString());
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.object().value(QLatin1String("phone")).toString(), QStringLiteral("989125550009"));
    }

    // Requests its own code for a phone of its own, so the failed tries do not count against
    // another case.
    void codeStopsAfterTooManyWrongTries()
    {
        auto verify = m_store->post(QStringLiteral("/api/auth/phone/verify"),
                                    {{QStringLiteral("phone"), QStringLiteral("989125550002")}});
        const QString tracking = verify.object().value(QLatin1String("tracking_code")).toString();
        QJsonObject body{{QStringLiteral("fullname"), QStringLiteral("آزمون")},
                         {QStringLiteral("phone"), QStringLiteral("989125550002")},
                         {QStringLiteral("password"), QStringLiteral("secret-2")},
                         {QStringLiteral("code"), QStringLiteral("999999")},
                         {QStringLiteral("tracking_code"), tracking}};
        // Five wrong tries, i from 0 to 4, are each answered with 422. The sixth request carries
        // the right code and must fail too.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_store->post(QStringLiteral("/api/auth/register"), body).status, 422);
        // Even the right code is refused now: guessing six digits must not be possible.
        body.insert(QStringLiteral("code"), QStringLiteral("123456"));
        const auto reply = m_store->post(QStringLiteral("/api/auth/register"), body);
        QCOMPARE(reply.status, 422);
        // The status is 422 for a wrong code as well, so only the text shows that the code is
        // spent: it says the code has expired and a new one must be requested.
        QCOMPARE(reply.array().at(0).toObject().value(QLatin1String("message")).toString(),
                 QStringLiteral("کد تایید منقضی شده است، دوباره درخواست کنید"));
    }

    // The phone is the demo account's, which the sign-in rows already use. A code can be requested
    // for it, but registering must not create a second account.
    void registeringATakenPhoneFails()
    {
        auto verify = m_store->post(QStringLiteral("/api/auth/phone/verify"),
                                    {{QStringLiteral("phone"), QStringLiteral("989120000000")}});
        const auto reply = m_store->post(
            QStringLiteral("/api/auth/register"),
            {{QStringLiteral("fullname"), QStringLiteral("دوباره")},
             {QStringLiteral("phone"), QStringLiteral("989120000000")},
             {QStringLiteral("password"), QStringLiteral("secret-3")},
             {QStringLiteral("code"), QStringLiteral("123456")},
             {QStringLiteral("tracking_code"), verify.object().value(QLatin1String("tracking_code")).toString()}});
        QCOMPARE(reply.status, 422);
    }

    void passwordReset()
    {
        // A second store, so the demo password of the shared one stays as it is.
        StoreTestServer store;
        QVERIFY(store.ok());
        // Taken before the reset, so there is a sign-in whose end can be observed afterwards.
        const QString oldToken = store.signIn();
        QVERIFY(!oldToken.isEmpty());
        auto verify = store.post(QStringLiteral("/api/auth/phone/verify"),
                                 {{QStringLiteral("phone"), QStringLiteral("989120000000")}});
        const QString tracking = verify.object().value(QLatin1String("tracking_code")).toString();
        // The body names no phone: the tracking code is what links the reset to the account.
        QJsonObject body{{QStringLiteral("password"), QStringLiteral("new-password")},
                         {QStringLiteral("code"), QStringLiteral("111111")},
                         {QStringLiteral("tracking_code"), tracking}};
        QCOMPARE(store.post(QStringLiteral("/api/auth/reset-password"), body).status, 422);
        body.insert(QStringLiteral("code"), QStringLiteral("123456"));
        const auto reply = store.post(QStringLiteral("/api/auth/reset-password"), body);
        QCOMPARE(reply.status, 200);
        QVERIFY(!reply.object().value(QLatin1String("auth")).toString().isEmpty());
        // Earlier sign-ins end with the old password; the new one works.
        QCOMPARE(store.get(QStringLiteral("/api/library"), oldToken).status, 401);
        // Without arguments signIn uses the demo password, which is now the old one. An empty
        // string stands for a refused sign-in.
        QVERIFY(store.signIn().isEmpty());
        QVERIFY(!store.signIn(StoreTestServer::demoPhone(), QStringLiteral("new-password")).isEmpty());
    }

    // The same body is posted twice and must give the same id, so a client that registers at each
    // start stays one device. An empty body is refused with 422.
    void deviceRegistrationKeepsTheIdentity()
    {
        const QJsonObject body{{QStringLiteral("mac_id"), QStringLiteral("Windows-0123abcd")},
                               {QStringLiteral("type"), QStringLiteral("windows")},
                               {QStringLiteral("screen"), QStringLiteral("windows")},
                               {QStringLiteral("app_version"), QStringLiteral("100")},
                               {QStringLiteral("model"), QStringLiteral("Windows 11 Pro")}};
        const auto first = m_store->post(QStringLiteral("/api/auth/devices"), body);
        const auto second = m_store->post(QStringLiteral("/api/auth/devices"), body);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.object().value(QLatin1String("mac_id")).toString(), QStringLiteral("Windows-0123abcd"));
        QCOMPARE(second.object().value(QLatin1String("id")), first.object().value(QLatin1String("id")));
        QCOMPARE(m_store->post(QStringLiteral("/api/auth/devices"), {}).status, 422);
    }

    void versionAnswerIsSwitchable_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("up to date") << "up to date";
        QTest::newRow("not required") << "not required";
        QTest::newRow("required") << "required";
    }

    // The state is set through the admin path and read back through the client's path. It stays
    // set on the shared store, so after the last row the store keeps answering "required".
    void versionAnswerIsSwitchable()
    {
        QFETCH(QString, state);
        QCOMPARE(m_store->post(QStringLiteral("/__admin/version"), {{QStringLiteral("state"), state}}).status, 200);
        const auto reply = m_store->get(QStringLiteral("/api/get/version?type=windows&app_version=100"));
        QCOMPARE(reply.object().value(QLatin1String("state")).toString(), state);
        // The message must be empty exactly when nothing is to be done. For "required" both sides
        // are false and the check holds; for "up to date" both are true.
        QCOMPARE(reply.object().value(QLatin1String("message")).toString().isEmpty(), state == QLatin1String("up to date"));
    }

    // The state is given at start here, so the shared store cannot be used. The request carries no
    // type or app_version and still gets the state.
    void versionStateFromTheCommandLine()
    {
        StoreTestServer store({QStringLiteral("--version-state"), QStringLiteral("required")});
        QVERIFY(store.ok());
        QCOMPARE(store.get(QStringLiteral("/api/get/version")).object().value(QLatin1String("state")).toString(),
                 QStringLiteral("required"));
    }

    // Looks for a token and two passwords as plain bytes in the database files, without going
    // through SQL, so it does not depend on table or column names.
    void databaseKeepsNoSecretsInClear()
    {
        const QString token = m_store->signIn();
        QFile db(m_store->dataDir() + QStringLiteral("/store.sqlite"));
        QVERIFY(db.open(QIODevice::ReadOnly));
        QByteArray all = db.readAll();
        // In write-ahead mode SQLite keeps recent commits in this side file until a checkpoint, so
        // the main file alone could lack the newest rows. The file may be absent, hence the if
        // instead of a check.
        QFile wal(m_store->dataDir() + QStringLiteral("/store.sqlite-wal"));
        if (wal.open(QIODevice::ReadOnly))
            all += wal.readAll();
        QVERIFY(!all.contains(token.toUtf8()));
        QVERIFY(!all.contains("pagora-demo"));
        // This password was set by registrationWithOneTimeCode on the same store; the search has
        // something to look for only after that case has run.
        QVERIFY(!all.contains("secret-1"));
    }

private:
    // Filled in initTestCase and released together with the test object, after the last case.
    std::unique_ptr<StoreTestServer> m_store;
};

// Builds a main with a QCoreApplication and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(StoreAuthTest)
#include "tst_store_auth.moc"
