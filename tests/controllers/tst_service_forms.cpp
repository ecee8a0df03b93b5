// The client reads every form that pagora-store sends (the service sends each form somewhere in its
// demo data, as the real store service may), and what the client puts on the wire is what the
// strict service accepts. Requests go through a recording relay in front of a real pagora-store,
// so the tests see the bytes on the wire and the service's own answer to them.
#include "tst_login_support.h"

#include "features/auth/LoginController.h"
#include "features/reader/opening/EbookRepositoryImp.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "net/APIProvider.h"
#include "net/failures/Failures.h"
#include "records/StoreFlag.h"
#include "records/TocModel.h"
#include "shell/auth/AuthUsecase.h"
#include "shell/auth/AuthRepositoryImp.h"
#include "shell/auth/UserModel.h"
#include "shell/Tools.h"
#include "support/Await.h"
#include "support/MiniHttpServer.h"
#include "support/SecretCompare.h"

#include "tst_reader_support.h"

#include <QJsonArray>
#include <QTcpSocket>

using namespace pagora;

namespace {

// Passes every request to the service and its answer back, keeping the requests as they came.
class RecordingRelay
{
public:
    // Needs the port of a store that is already listening. The handler captures this, so the relay
    // must stay at the same address for as long as its server runs.
    bool start(quint16 servicePort)
    {
        m_servicePort = servicePort;
        m_server.setHandler([this](const test::MiniHttpServer::Request &request) { return forward(request); });
        return m_server.start();
    }
    QString baseUrl() const { return m_server.baseUrl(); }
    const QList<test::MiniHttpServer::Request> &requests() const { return m_server.requests(); }
    // Matches the start of the target, so a query after the path does not hide a request. The
    // result is a copy: a count taken from it stays the same when more requests come in.
    QList<test::MiniHttpServer::Request> requestsTo(const QByteArray &pathStart) const
    {
        QList<test::MiniHttpServer::Request> out;
        for (const auto &r : m_server.requests()) {
            if (r.target.startsWith(pathStart))
                out.append(r);
        }
        return out;
    }

private:
    // Makes one blocking exchange on a new connection per request: write, read until the service
    // closes, split at the blank line. A failed connection or an answer without a complete head
    // comes back as the 502 prepared below, so a test sees a status instead of hanging.
    test::MiniHttpServer::Response forward(const test::MiniHttpServer::Request &request)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_servicePort);
        test::MiniHttpServer::Response failed{502, "relay could not reach the service", "text/plain", {}};
        if (!socket.waitForConnected(5000))
            return failed;
        QByteArray out = request.method + ' ' + request.target + " HTTP/1.1\r\n";
        for (auto it = request.headers.begin(); it != request.headers.end(); ++it) {
            // These three belong to the connection and are written anew below for the one to the
            // service. The comparison is with lower-case names, so it relies on the server storing
            // its header names that way.
            if (it.key() == "host" || it.key() == "connection" || it.key() == "content-length")
                continue;
            out += it.key() + ": " + it.value() + "\r\n";
        }
        // Asking the service to close after its answer lets the read loop take the end of the
        // connection as the end of the answer, without parsing a length.
        out += "Host: 127.0.0.1:" + QByteArray::number(m_servicePort) + "\r\nConnection: close\r\n";
        out += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n\r\n" + request.body;
        socket.write(out);
        QByteArray answer;
        // The loop also ends when no new bytes arrive for 10 seconds.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
            answer += socket.readAll();
        // Bytes that came in together with the close are still buffered when the loop ends;
        // without this last read the end of the body could be lost.
        answer += socket.readAll();
        const qsizetype split = answer.indexOf("\r\n\r\n");
        if (split < 0)
            return failed;
        const QList<QByteArray> head = answer.left(split).split('\n');
        test::MiniHttpServer::Response response;
        // "HTTP/1.1 200 OK" split at the spaces has "200" at position 1. A malformed line gives 0,
        // because value(1) returns an empty array when there is no such part.
        response.status = head.first().split(' ').value(1).toInt();
        response.body = answer.mid(split + 4);
        // Cleared so that the answer carries a content type only if the service sent one.
        response.contentType.clear();
        for (const QByteArray &line : head) {
            // The name is matched in any case, but the value is cut from the untouched line.
            // "content-type:" is 13 characters long, and trimmed() also removes the \r left over
            // from splitting at \n.
            if (line.toLower().startsWith("content-type:"))
                response.contentType = line.mid(13).trimmed();
        }
        // Status, body and content type are what the client gets back; the service's other headers
        // are not passed on.
        return response;
    }

    test::MiniHttpServer m_server;
    quint16 m_servicePort = 0;
};

// GET or PUT with the stored token, through the request layer (a description of the test's own).
class PlainDescription : public net::APIRequestRepresentable
{
public:
    PlainDescription(QString path, net::HTTPMethod method) : m_path(std::move(path)), m_method(method) {}
    QString url() const override { return QStringLiteral("api"); }
    QString path() const override { return m_path; }
    net::HTTPMethod method() const override { return m_method; }
    // Built anew on each call, so the token is the one the current provider returns at that
    // moment, not the one from when the description was made.
    std::optional<net::Headers> headers() const override
    {
        return net::Headers{{QStringLiteral("authorization"), net::ServiceContext::instance().token()},
                            {QStringLiteral("MacId"), QStringLiteral("forms-test")},
                            {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    }

private:
    QString m_path;
    net::HTTPMethod m_method;
};

// Signs in with the demo password under the given phone and returns the service's whole answer, or
// an empty object if that is not a JSON object. Called with the store's own address, it leaves no
// entry in the relay's list.
QJsonObject loginAnswer(const QString &base, const QString &phone)
{
    return test::fetchJson(base + QStringLiteral("/api/auth/login"), "POST",
                           QJsonDocument(QJsonObject{{QStringLiteral("username"), phone},
                                                     {QStringLiteral("password"), test::StoreProcess::demoPassword()}})
                               .toJson())
        .object();
}

// The second account. The number is already in the 98 form because loginAnswer sends it as it
// stands, without the client's conversion.
const QString kReaderPhone = QStringLiteral("989120000001");

} // namespace

// Sets two views of the same data side by side: the raw JSON fetched straight from the store, and
// what the client's own classes make of it when their requests go through the relay. Tests on the
// form of a value first check that the store really sends that form, so a change in the demo data
// fails loudly instead of leaving the case untested.
class TestServiceForms : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;
    // Shared by all the tests and not emptied between them here, so a test must compare with an
    // earlier count or look at the last entry instead of expecting a fixed number of requests.
    RecordingRelay relay;
    QString demoToken;
    QString readerToken;

    // The lambda holds its own copy of the token, so the provider stays valid after the argument
    // is gone. A test sets the account it needs itself and does not depend on what ran before it.
    void useToken(const QString &token)
    {
        net::ServiceContext::instance().setTokenProvider([token] { return token; });
    }

    // Bypasses both the client's request layer and the relay, which makes the result a reference
    // independent of the decoding under test. An answer that is not an object turns into an empty
    // one, so a missing list shows up as an empty array.
    QJsonObject rawJson(const QString &path, const QString &token)
    {
        return test::fetchJson(f.store->baseUrl() + path, "GET", {}, token).object();
    }

    // A failed request gives a null pointer, so callers check the pointer before using the book.
    // The local repository is enough because await returns after the request has finished.
    records::EbookModelPtr ebook(const QString &bookToken)
    {
        reader::EbookRepositoryImp repository;
        reader::EbooksCommand command;
        command.bookToken = bookToken;
        const auto result = test::await(repository.getEBook(command));
        return result.isOk() ? result.value() : nullptr;
    }

    // Returns the token of a book, not of an account. The index follows the order of that
    // account's library list, and an index past its end gives an empty string, since at() then
    // returns an undefined value.
    QString libraryBook(int index, const QString &token)
    {
        const QJsonArray data = rawJson(QStringLiteral("/api/library"), token).value(QLatin1String("data")).toArray();
        return data.at(index).toObject().value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString();
    }

private slots:
    // The order matters: the relay needs the port of the started store, and the client's base
    // address needs the relay's. Both sign-ins are done once here and their tokens reused by the
    // tests.
    void initTestCase()
    {
        QVERIFY2(f.startStore(), "pagora-store did not start");
        QVERIFY(relay.start(quint16(f.store->port())));
        net::ServiceContext::instance().setBaseAddress(relay.baseUrl());
        demoToken = f.store->signInDemo();
        readerToken = loginAnswer(f.store->baseUrl(), kReaderPhone).value(QLatin1String("auth")).toString();
        QVERIFY(!demoToken.isEmpty());
        QVERIFY(!readerToken.isEmpty());
    }
    void init() { f.beginTest(); }
    void cleanup()
    {
        f.endTest();
        // Set again after endTest, so that the next test's requests are recorded whatever address
        // the fixture left behind.
        net::ServiceContext::instance().setBaseAddress(relay.baseUrl());
    }

    // Contents entries: whatever arrives (a number or a text) is held as its text.
    void contentsPage_data()
    {
        QTest::addColumn<QJsonValue>("page");
        QTest::addColumn<QString>("held");
        QTest::newRow("number 7") << QJsonValue(7) << "7";
        QTest::newRow("text 7") << QJsonValue(QStringLiteral("7")) << "7";
    }

    void contentsPage()
    {
        QFETCH(QJsonValue, page);
        QFETCH(QString, held);
        const auto toc = records::TocModel::fromJson({{QStringLiteral("page"), page}, {QStringLiteral("title"), QStringLiteral("x")}}, nullptr);
        QVERIFY(toc);
        // An entry without a page would compare as empty text and fail against "7".
        QCOMPARE(toc->page().value_or(QString()), held);
    }

    void contentsFromTheService_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<bool>("sentAsText");
        QTest::newRow("first book: numbers") << 0 << false;
        QTest::newRow("second book: texts") << 1 << true;
    }

    void contentsFromTheService()
    {
        QFETCH(int, book);
        QFETCH(bool, sentAsText);
        useToken(demoToken);
        const QString token = libraryBook(book, demoToken);
        const QJsonArray raw = rawJson(QStringLiteral("/api/e-books/%1/v2").arg(token), demoToken)
                                   .value(QLatin1String("toc")).toArray();
        QVERIFY(!raw.isEmpty());
        // Confirms that this book really has the form the row is about. Without it, both rows
        // could pass on the same form.
        QCOMPARE(raw.at(0).toObject().value(QLatin1String("page")).isString(), sentAsText);
        const records::EbookModelPtr decoded = ebook(token);
        QVERIFY(decoded && decoded->toc);
        // Equal sizes are established before the loop, which then uses one index for both lists.
        QCOMPARE(decoded->toc->size(), raw.size());
        for (int i = 0; i < raw.size(); ++i) {
            const QJsonValue page = raw.at(i).toObject().value(QLatin1String("page"));
            // A number is written as a whole number, so 7 is expected as "7" and not as "7.0".
            const QString expected = page.isString() ? page.toString() : QString::number(page.toInteger());
            QCOMPARE(decoded->toc->at(i).page().value_or(QString()), expected);
        }
    }

    // Book page flags: only the text "true" sets one; a JSON true (the second account's form) does not.
    void bookFlags_data()
    {
        QTest::addColumn<bool>("secondAccount");
        QTest::addColumn<bool>("owned");
        QTest::newRow("\"true\" is true") << false << true;
        QTest::newRow("JSON true is false") << true << false;
    }

    void bookFlags()
    {
        QFETCH(bool, secondAccount);
        QFETCH(bool, owned);
        const QString token = secondAccount ? readerToken : demoToken;
        const QJsonObject book = rawJson(QStringLiteral("/api/books/") + libraryBook(0, token), token);
        // Looks at the JSON type before the reading of it. For the demo account the flag is not a
        // bool and must read as set; for the second account it is a bool and must read as not set.
        QCOMPARE(book.value(QLatin1String("has_book")).isBool(), secondAccount);
        QCOMPARE(records::StoreFlag::isSet(book.value(QLatin1String("has_book"))), owned);
        QCOMPARE(records::StoreFlag::isSet(book.value(QLatin1String("has_file"))), owned);
    }

    // The second book's document leaves the words out of every odd page: the page request brings
    // them, last words with x reversed included, and the client reads them all.
    void wordsOfAPageLeftOutComeWithThePage()
    {
        useToken(demoToken);
        const QString token = libraryBook(1, demoToken);
        const records::EbookModelPtr decoded = ebook(token);
        QVERIFY(decoded && decoded->pages.size() > 1);
        const records::EbookPageModelPtr bare = decoded->pages.at(1);
        // The starting condition of the test: if the document already held the words of this page,
        // the page request would prove nothing.
        QVERIFY(bare->elements_v2.isEmpty());

        reader::EbookRepositoryImp repository;
        reader::EbooksCommand command;
        command.bookToken = token;
        // The request uses the index the page itself carries, and 1, its position in the list, if
        // it carries none.
        command.pageIndex = int(bare->index.value_or(1));
        const auto page = test::await(repository.getEbookPages(command));
        QVERIFY(page.isOk());
        const QJsonArray raw = rawJson(QStringLiteral("/api/e-books/%1/pages/v2/%2").arg(token).arg(command.pageIndex),
                                       demoToken).value(QLatin1String("elements_v2")).toArray();
        QVERIFY(!raw.isEmpty());
        QCOMPARE(page.value()->elements_v2.size(), raw.size());
        bool reversedSeen = false;
        for (int e = 0; e < raw.size(); ++e) {
            const QJsonArray words = raw.at(e).toObject().value(QLatin1String("words")).toArray();
            QCOMPARE(page.value()->elements_v2.at(e).words().size(), words.size());
            // An element without words has no last word, and last() must not be called on an empty
            // array.
            if (words.isEmpty())
                continue;
            const QJsonArray b = words.last().toObject().value(QLatin1String("boundary")).toArray();
            // Numbers 0 and 2 of the boundary are the two x values, so [40, 5, 20, 9] counts as
            // reversed because 40 > 20. One such word in any element is enough.
            reversedSeen = reversedSeen || b.at(0).toDouble() > b.at(2).toDouble();
        }
        // Guards the purpose of the test: with no reversed word in the data, the size comparisons
        // above would pass without touching that case.
        QVERIFY2(reversedSeen, "the service sent no word with x reversed");
    }

    // Page images are paths under the service: the base followed by the path is the image.
    void imagePathJoinsTheBase()
    {
        useToken(demoToken);
        const records::EbookModelPtr decoded = ebook(libraryBook(0, demoToken));
        QVERIFY(decoded && !decoded->pages.isEmpty() && decoded->pages.first()->image);
        const QString path = decoded->pages.first()->image->webp().value_or(QString());
        QVERIFY2(path.startsWith(QLatin1String("/books/")), qPrintable(path));
        QCOMPARE(net::ServiceContext::instance().addressOf(path), relay.baseUrl() + path);
        // A full address on the service stays as it is.
        QCOMPARE(net::ServiceContext::instance().addressOf(relay.baseUrl() + path), relay.baseUrl() + path);
        // The joined address reaches the image (through the relay, which keeps the request).
        QNetworkAccessManager manager;
        // A plain manager is used, outside the client's request layer, so the address alone has to
        // lead to the image.
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(net::ServiceContext::instance().addressOf(path))));
        QVERIFY(f.settle([reply] { return reply->isFinished(); }));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // A WebP file is a RIFF container and begins with these four letters, so an error page
        // sent with status 200 would not pass.
        QVERIFY(reply->readAll().startsWith("RIFF"));
        delete reply;
        QVERIFY(!relay.requestsTo(path.toUtf8()).isEmpty());
    }

    // The second account's list holds an annotation without "properties": the reader drops it.
    void annotationWithoutPropertiesIsDropped()
    {
        test::ReaderFixture r;
        // The reader fixture gets no store of its own; its token and library are filled in here
        // from the store that is already running.
        r.store = nullptr;
        r.token = readerToken;
        useToken(readerToken);
        net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("forms-test"); });
        const QJsonArray data = rawJson(QStringLiteral("/api/library"), readerToken).value(QLatin1String("data")).toArray();
        for (const QJsonValue &v : data)
            r.library.append(v.toObject());
        QVERIFY(!r.library.isEmpty());
        const QJsonDocument sent = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/%1/annotations")
                                                       .arg(test::ReaderFixture::bookToken(r.library.first())),
                                                   "GET", {}, readerToken);
        // The service sends two annotations, so the single one found in the reader further down
        // shows that one was dropped and not that one was never sent.
        QCOMPARE(sent.array().size(), 2);
        // The two fixtures take turns: f is ended before r begins, and r is ended before f begins
        // again. The last step matters because cleanup() calls f.endTest() after this test too.
        f.endTest();
        r.beginTest();
        reader::ReaderController *reader = r.openBook(r.library.first());
        QVERIFY(r.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }));
        // Waited for separately, since the opening state can reach success before the annotations
        // are there.
        QVERIFY(r.waitFor([reader] { return !reader->annotations()->allAnnotations().isEmpty(); }));
        QCOMPARE(reader->annotations()->allAnnotations().size(), 1);
        r.closeBook();
        r.endTest();
        f.beginTest();
    }

    // inviter_id comes as a number (demo), a text (second account) and null (a new account).
    void inviterIdForms_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("asText");
        QTest::newRow("number 0") << "demo" << QJsonValue(0) << "0";
        QTest::newRow("text \"5\"") << "reader" << QJsonValue(QStringLiteral("5")) << "5";
        QTest::newRow("null") << "new" << QJsonValue(QJsonValue::Null) << "";
    }

    void inviterIdForms()
    {
        QFETCH(QString, account);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, asText);
        shell::AuthUsecase usecase(std::make_shared<shell::AuthRepositoryImp>());
        net::Result<shell::LoginModel> result;
        if (account == QLatin1String("new")) {
            // Verifying the phone needs just the number, so the other fields stay empty. The
            // tracking code in the answer has to go into the registration together with the code,
            // which is why this call comes first.
            shell::ForgotPasswordCommand verify{QString(), QString(), QStringLiteral("989125550031"), QString()};
            const auto code = test::await(usecase.phoneVerification(verify));
            QVERIFY(code.isOk());
            shell::RegisterCommand reg{QStringLiteral("کاربر تازه"), QStringLiteral("989125550031"),
                                       QStringLiteral("secret-31"), test::StoreProcess::demoCode(),
                                       code.value().trackingCode};
            result = test::await(usecase.register_(reg));
        } else {
            const QString phone = account == QLatin1String("demo") ? test::StoreProcess::demoPhoneNormalised() : kReaderPhone;
            result = test::await(usecase.login({phone, test::StoreProcess::demoPassword()}));
        }
        QVERIFY(result.isOk());
        QVERIFY(result.value().user);
        const QJsonObject user = result.value().user->toJson();
        // Going out through toJson, the value keeps the JSON type it arrived with: 0 stays a
        // number, "5" a text, and null stays null.
        QCOMPARE(user.value(QLatin1String("inviter_id")), sent);
        // Read back through a map, the same value is held as text: the number 0 becomes "0", while
        // null becomes an empty string, so the two remain distinct.
        QCOMPARE(shell::UserModel::fromMap(user.toVariantMap()).inviterId, asText);
    }

    // A 422 whose body is a JSON text holding the message list shows that message.
    void unprocessableAsText()
    {
        useToken(demoToken);
        PlainDescription add(QStringLiteral("/shopping-cart/add"), net::HTTPMethod::post);
        add.setBody(QJsonObject{{QStringLiteral("orders"),
                                 QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("ebook")},
                                                        {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"),
                                                                                              libraryBook(2, demoToken)}}},
                                                        {QStringLiteral("original_price"), QJsonValue()}}}}});
        // The cart entry has to be accepted first, so that the failure checked below can come from
        // the coupon request alone.
        QVERIFY(test::await(net::APIProvider::instance().request(add)).isOk());
        PlainDescription coupon(QStringLiteral("/shopping-cart/checkout-coupon"), net::HTTPMethod::put);
        coupon.setBody(QJsonObject{{QStringLiteral("coupon_code"), test::StoreProcess::expiredCoupon()}});
        const auto result = test::await(net::APIProvider::instance().request(coupon));
        QVERIFY(!result.isOk());
        // The type is checked apart from the message, because callers can tell failures apart by
        // type.
        QVERIFY(result.failure().is<net::UnprocessableContent>());
        QCOMPARE(result.failure().message(), QStringLiteral("مهلت استفاده از این کد تخفیف به پایان رسیده است"));
        // The toast shows the message as every service message is shown.
        QCOMPARE(f.toasts, QStringList{shell::Tools::errorText(QStringList{result.failure().message()})});
    }

    // What the client sends: the "98" sign-in form, then the token exactly as issued.
    void requestShapesOnTheWire()
    {
        auth::LoginController *login = nullptr;
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Login"));
        login = shell::ServiceRegistry::instance()->find<auth::LoginController>();
        QVERIFY(login);
        // Earlier tests may have signed in through the relay already, so the check is on growth:
        // with 2 recorded before, there must be exactly 3 afterwards.
        const qsizetype before = relay.requestsTo("/api/auth/login").size();
        login->setPhone(test::StoreProcess::demoPhone()); // typed as 0912...
        login->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY2(sent.result(), "the strict service accepted the sign-in");
        const auto logins = relay.requestsTo("/api/auth/login");
        QCOMPARE(logins.size(), before + 1);
        // Read from the recorded body, so this is what left the client and not what its controller
        // holds.
        const QString username = QJsonDocument::fromJson(logins.last().body).object().value(QLatin1String("username")).toString();
        QVERIFY2(username.startsWith(QLatin1String("98")), qPrintable(username));
        QCOMPARE(username, test::StoreProcess::demoPhoneNormalised());

        // The next call that needs the sign-in carries the stored token, with no prefix.
        const QString stored = f.token();
        QVERIFY(!stored.isEmpty());
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        QVERIFY(auth);
        QFuture<bool> profile = auth->getProfile();
        QVERIFY(f.settle([&] { return profile.isFinished(); }));
        QVERIFY2(profile.result(), "the strict service accepted the token");
        const auto profiles = relay.requestsTo("/profile");
        QVERIFY(!profiles.isEmpty());
        // The whole header value is compared with the stored token, so a scheme word such as
        // "Bearer " in front of it would fail here.
        PAGORA_COMPARE_SECRET(profiles.last().header("authorization"), stored.toUtf8());
    }
};

#include "support/QmlTestMain.h"
// The class is declared in a .cpp file, so the moc output has to be included below it for its
// Q_OBJECT code to be compiled.
PAGORA_TEST_MAIN(TestServiceForms)
#include "tst_service_forms.moc"
