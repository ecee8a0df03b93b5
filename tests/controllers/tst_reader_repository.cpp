// The reader's decoding and failure paths, without a server.
#include "features/download/DownloadController.h"
#include "features/reader/ReaderController.h"
#include "shell/VirtualTimers.h"
#include "support/MiniHttpServer.h"
#include "features/reader/opening/EbookApi.h"
#include "features/reader/opening/EbookRepositoryImp.h"
#include "net/failures/Failures.h"
#include "net/ServiceContext.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace pagora;
using pagora::reader::EbookRepositoryImp;

namespace {
// Checks how service replies turn into books, annotation lists and typed failures, along with
// request addresses, image checks and the end of a failed search. The decoding tests wrap raw JSON
// in a successful response and call the repository's static converters directly, so nothing goes
// over the network. Two later tests send real requests to a small local HTTP server to show that
// the same bad data also fails on the full path. JSON that is not an object is passed on as an
// array, which is empty if the text cannot be parsed.
net::Result<net::ApiResponse> answer(const QByteArray &json)
{
    return net::Result<net::ApiResponse>::ok(net::ApiResponse(200, QJsonDocument::fromJson(json).isObject()
                                                                          ? QJsonValue(QJsonDocument::fromJson(json).object())
                                                                          : QJsonValue(QJsonDocument::fromJson(json).array()),
                                                              json));
}
} // namespace

// Tests that depend on the base address set it themselves, because it is shared by the whole
// process and may still hold the address of an earlier test.
class TestReaderRepository : public QObject
{
    Q_OBJECT
private slots:
    void ebookDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        // A complete page, spliced into the valid row so that the row differs from the broken ones
        // by more than an empty list.
        const QByteArray page = R"({"index":0,"image":{"webp":"a","jpeg":"b"}})";
        QTest::newRow("valid") << QByteArray(R"({"pages_count":1,"version":"v2","dir":"rtl","token":"t","status":"ok","pages":[)" + page + "]}") << true;
        QTest::newRow("pages missing") << QByteArray(R"({"pages_count":1,"version":"v2","dir":"rtl","token":"t","status":"ok"})") << false;
        QTest::newRow("pages is text") << QByteArray(R"({"pages_count":1,"version":"v2","dir":"rtl","token":"t","status":"ok","pages":"x"})") << false;
        // A number in quotes is refused, not converted: "1" is not accepted for 1.
        QTest::newRow("pages_count is text") << QByteArray(R"({"pages_count":"1","version":"v2","dir":"rtl","token":"t","status":"ok","pages":[]})") << false;
        QTest::newRow("word boundary missing")
            << QByteArray(R"({"pages_count":1,"version":"v2","dir":"rtl","token":"t","status":"ok","pages":[{"index":0,"elements_v2":[{"boundary":[0,0,1,1],"dir":"rtl","type":"p","words":[{"str":"x"}]}]}]})")
            << false;
        QTest::newRow("not an object") << QByteArray("[1,2]") << false;
    }
    void ebookDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        const auto result = EbookRepositoryImp::toEbook(answer(json));
        QCOMPARE(result.isOk(), ok);
        if (!ok) {
            // A decoding failure counts as a server failure with an empty message, so no parser
            // text can reach the user.
            QVERIFY(result.failure().is<net::ServerFailure>());
            QCOMPARE(result.failure().message(), QString());
        }
    }

    void connectionFailureStaysApart()
    {
        // The failure converts straight into a result. Its own text "x" must give way to the fixed
        // network message.
        const auto offline = EbookRepositoryImp::toEbook(net::ConnectionFailure(QStringLiteral("x")));
        QVERIFY(offline.failure().is<net::ConnectionFailure>());
        QCOMPARE(offline.failure().message(), QStringLiteral("Failed to connect to the network"));
        const auto list = EbookRepositoryImp::toAnnotations(net::ConnectionFailure());
        QVERIFY(list.failure().is<net::ConnectionFailure>());
        // An error answered by the service becomes a server failure but, unlike a connection
        // failure, keeps its text.
        const auto refused = EbookRepositoryImp::toEbook(net::NotFoundException(QStringLiteral("gone"), 404));
        QVERIFY(refused.failure().is<net::ServerFailure>());
        QCOMPARE(refused.failure().message(), QStringLiteral("gone"));
    }

    void annotationListDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        // The count column doubles as the verdict: 0 or more means decoding succeeds with that
        // many entries, -1 means it must fail.
        QTest::newRow("bare list") << QByteArray(R"([{"token":"a","type":"highlight","created_at":"x","updated_at":"y","properties":{}}])") << 1;
        QTest::newRow("wrapped") << QByteArray(R"({"data":[{"token":"a","type":"bookmark","created_at":"x","updated_at":"y"}]})") << 1;
        QTest::newRow("page index as text") << QByteArray(R"([{"token":"a","type":"highlight","page_index":"3","created_at":"x","updated_at":"y"}])") << -1;
        QTest::newRow("no list") << QByteArray(R"({"data":"none"})") << -1;
    }
    void annotationListDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const auto result = EbookRepositoryImp::toAnnotations(answer(json));
        QCOMPARE(result.isOk(), count >= 0);
        if (count >= 0)
            QCOMPARE(result.value().size(), count);
    }

    void addresses()
    {
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:8080"));
        reader::EbooksCommand c;
        // A token with slashes and dots must stay one path segment: "b/../x" becomes "b%2F..%2Fx".
        // Unescaped, it would lead to a different address.
        c.bookToken = QStringLiteral("b/../x");
        // The page index goes into the address unshifted, so 4 gives /pages/4/.
        c.pageIndex = 4;
        c.token = QStringLiteral("ann-1");
        QCOMPARE(reader::EbookApi(reader::EbookApiType::getEBook, c).address(),
                 QStringLiteral("http://127.0.0.1:8080/api/e-books/b%2F..%2Fx/v2"));
        QCOMPARE(reader::EbookApi(reader::EbookApiType::addAnnotation, c).address(),
                 QStringLiteral("http://127.0.0.1:8080/api/e-books/b%2F..%2Fx/pages/4/annotations"));
        QCOMPARE(reader::EbookApi(reader::EbookApiType::updateAnnotation, c).method(), net::HTTPMethod::put);
    }

    void bookTokenFromImageAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");
        // The token is the part after "books", but only if something follows it:
        // /books/abc/images/3.webp gives "abc", while /books/abc alone gives an empty string.
        QTest::newRow("image") << "http://h/books/abc/images/3.webp" << "abc";
        QTest::newRow("no books part") << "http://h/img/3.webp" << "";
        QTest::newRow("nothing after") << "http://h/books/abc" << "";
    }
    void bookTokenFromImageAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, token);
        QCOMPARE(download::DownloadController::bookTokenFromUrl(url), token);
    }

    void wrongTypesFromTheServiceFail()
    {
        test::MiniHttpServer server;
        QVERIFY(server.start());
        net::ServiceContext::instance().setBaseAddress(server.baseUrl());
        server.respondWith(200, R"({"pages_count":"many","pages":{}})");
        // The repository is a temporary, destroyed at the end of this statement, so the future has
        // to finish without it.
        auto future = reader::EbookRepositoryImp().getEBook({QStringLiteral("b")});
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
        QVERIFY(!future.result().isOk());
        QVERIFY(future.result().failure().is<net::ServerFailure>());
    }

    void undecodableSearchAnswerStopsTheSpinner()
    {
        test::MiniHttpServer server;
        QVERIFY(server.start());
        net::ServiceContext::instance().setBaseAddress(server.baseUrl());
        server.respondWith(200, R"({"current_page":1,"data":"none"})");
        shell::VirtualTimers timers; // the debounce never fires: only the direct request goes out
        shell::Timers::setInstance(&timers);
        // Locals are destroyed in reverse order: the reader goes first, then this guard uninstalls
        // the timers, and only then do the timers themselves go. Moving the guard above the timers
        // would leave a dangling instance for a moment.
        auto restore = qScopeGuard([] { shell::Timers::setInstance(nullptr); });
        reader::ReaderController reader;
        reader.search()->setSearchText(QStringLiteral("x"));
        reader.search()->elasticSearch();
        // The search must be marked as running at once; otherwise the wait below would succeed
        // before any reply had come.
        QVERIFY(reader.search()->isSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!reader.search()->isSearching(), 10000);
        QVERIFY(!reader.search()->hasSearchResults());
        QVERIFY(reader.search()->searchPagedData().isEmpty());
        // Exactly one request shows that setting the text sent nothing by itself while the
        // debounce timer stood still.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(server.requests().first().target.contains("q=x"));
    }

    void usableImages()
    {
        // The length is given because the literal contains zero bytes. Without it the array would
        // stop after "RIFF", 4 bytes instead of 16.
        QVERIFY(download::DownloadController::isUsableImage(200, QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16)));
        QVERIFY(download::DownloadController::isUsableImage(200, QByteArray("\xFF\xD8\xFF\xE0 jpeg body")));
        // The same bytes pass with status 200, so here the status alone decides. The next check is
        // the reverse: status 200 with a body that is no image.
        QVERIFY(!download::DownloadController::isUsableImage(404, QByteArray("\xFF\xD8\xFF\xE0 jpeg body")));
        QVERIFY(!download::DownloadController::isUsableImage(200, QByteArray("{\"error\":\"no\"}")));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderRepository)
#include "tst_reader_repository.moc"
