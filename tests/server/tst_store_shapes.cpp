// Every endpoint of pagora-store answers with the keys and JSON types the client relies on.
#include "server/StoreTestServer.h"
#include "support/JsonShape.h"

#include <QtTest>

using pagora::test::JsonShape;
using pagora::test::StoreTestServer;

// Sends one request per table row to a shared server and compares the JSON that comes back with a
// shape file, which describes keys and types rather than values. answers_data names the request,
// whether it is signed in and the shape; answers sends it, picks out the part of the reply the
// shape is for and reports the differences. listsAreNotEmpty then makes sure that the lists under
// data have entries to compare. Rows run in table order on the same server, so what a row adds is
// there for the rows after it.
class StoreShapesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
        m_token = m_store->signIn();
        QVERIFY(!m_token.isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("shape");

        const QByteArray none;
        QTest::newRow("login") << "POST" << "/api/auth/login"
                               << QByteArray(R"({"username":"989120000000","password":"pagora-demo"})") << false
                               << "login.json";
        QTest::newRow("phone verify") << "POST" << "/api/auth/phone/verify" << QByteArray(R"({"phone":"989121112233"})")
                                      << false << "phone_verify.json";
        QTest::newRow("devices") << "POST" << "/api/auth/devices"
                                 << QByteArray(R"({"mac_id":"Windows-abc","type":"windows","screen":"windows",)"
                                               R"("app_version":"100","model":"Windows 11"})")
                                 << false << "device.json";
        QTest::newRow("version") << "GET" << "/api/get/version?type=windows&app_version=100" << none << false
                                 << "version.json";
        QTest::newRow("profile") << "GET" << "//profile" << none << true << "profile.json";
        QTest::newRow("profile person") << "GET" << "//profile" << none << true << "person.json@user";
        QTest::newRow("profile extra") << "GET" << "//profile/extra" << none << true << "profile_extra.json";
        // The title is percent-encoded UTF-8: %D8%AA is the single letter ت.
        QTest::newRow("cities") << "GET" << "/api/cities?title=%D8%AA" << none << false << "city.json";
        QTest::newRow("degrees") << "GET" << "/api/degrees" << none << false << "city.json";
        QTest::newRow("study fields") << "GET" << "/api/study-fields" << none << false << "study_field.json";
        QTest::newRow("universities") << "GET" << "/api/universities?title=%D8%AF" << none << false
                                      << "university.json";
        QTest::newRow("library") << "GET" << "/api/library" << none << true << "library.json";
        QTest::newRow("ebook") << "GET" << "/api/e-books/fx-alpha/v2" << none << true << "ebook.json";
        QTest::newRow("ebook page") << "GET" << "/api/e-books/fx-alpha/pages/v2/1" << none << true << "page.json";
        QTest::newRow("preview") << "GET" << "/fast-api/e-books/fx-delta/preview" << none << false << "ebook.json";
        QTest::newRow("annotations") << "GET" << "/api/e-books/fx-alpha/annotations" << none << true
                                     << "annotation.json@list";
        QTest::newRow("add annotation")
            << "POST" << "/api/e-books/fx-alpha/pages/2/annotations"
            << QByteArray(R"({"color":"#ffd54f","type":"underline","properties":{"start":{"paragraph":0,"word":0},)"
                          R"("end":{"paragraph":0,"word":1},"points":[{"x":0.9,"y":0.1},{"x":0.7,"y":0.1}]}})")
            << true << "annotation.json";
        QTest::newRow("book search") << "GET" << "/api/book/search/fx-alpha?q=%D8%AC%D8%AF%D9%88%D9%84" << none << true
                                     << "book_search.json";
        QTest::newRow("book") << "GET" << "/api/books/fx-delta" << none << true << "book.json";
        QTest::newRow("book authors") << "GET" << "/api/books/fx-beta" << none << false << "author.json@authors";
        QTest::newRow("book cover") << "GET" << "/api/books/fx-beta" << none << false << "cover.json@front_cover";
        QTest::newRow("similar") << "GET" << "/fast-api/bookstore/vitrines/similar-books/fx-alpha" << none << false
                                 << "similar.json";
        QTest::newRow("publisher books") << "GET" << "/fast-api/bookstore/vitrines/publisher-books/fx-alpha" << none
                                         << false << "similar.json";
        QTest::newRow("fast search") << "GET" << "/api/search/book/fast?q=%D8%A2%D9%85%D8%A7%D8%B1" << none << false
                                     << "fast_search.json";
        QTest::newRow("fast search book") << "GET" << "/api/search/book/fast?q=%D8%A2%D9%85%D8%A7%D8%B1" << none << false
                                          << "order_book.json@data.0.data";
        // Runs before the row that creates a bookmark, so it relies on the demo account having one
        // already; an empty list would fail.
        QTest::newRow("bookmarks") << "GET" << "/api/bookmark/get" << none << true << "book.json@list";
        QTest::newRow("bookmark create") << "POST" << "/api/bookmark/create" << QByteArray(R"({"book_id":"fx-beta"})")
                                         << true << "book.json@list";
        QTest::newRow("basket") << "GET" << "/api/shopping-cart" << none << true << "basket.json";
        QTest::newRow("basket add")
            << "POST" << "/api/shopping-cart/add"
            << QByteArray(R"({"orders":[{"type":"ebook","book":{"token":"fx-delta"},"original_price":null}]})") << true
            << "basket.json";
        // Reads orders.0.book, which needs an order in the basket. The row above has just added
        // one, so these two must stay in this order.
        QTest::newRow("basket order book") << "GET" << "/api/shopping-cart" << none << true
                                           << "order_book.json@orders.0.book";
        QTest::newRow("payments") << "GET" << "/api/peygiri/carts/get/user?type=all&page=1" << none << true
                                  << "payments.json";
        // This shape name also tells answers to expect status 422 in place of 200.
        QTest::newRow("wrong password") << "POST" << "/api/auth/login"
                                        << QByteArray(R"({"username":"989120000000","password":"nope-nope"})") << false
                                        << "unprocessable.json";
    }

    // Checks the status and content type first, then narrows the reply to the part named after @
    // and compares that part with the shape.
    void answers()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(QString, shape);

        // An empty token stands for a request without sign-in. The JSON content type goes along
        // with GET rows too, whose body is empty.
        const auto reply = m_store->send(method.toStdString(), path, body, "application/json",
                                         signedIn ? m_token : QString());
        QVERIFY(reply.answered);
        const bool error = shape == QLatin1String("unprocessable.json");
        QCOMPARE(reply.status, error ? 422 : 200);
        QVERIFY2(reply.contentType.find("application/json") == 0, reply.contentType.c_str());

        // "file@where": the shape of a part of the answer ("list": every entry of a list answer).
        QJsonValue value = reply.json();
        // For author.json@authors this gives authors, and the file below is author.json. Without
        // an @ it is empty, and SkipEmptyParts then leaves the loop with no steps, so the whole
        // answer is compared.
        const QString where = shape.section(u'@', 1);
        const QString file = shape.section(u'@', 0, 0);
        for (const QString &step : where.split(u'.', Qt::SkipEmptyParts)) {
            // list is a marker and not a key, so value stays the whole answer.
            if (step == QLatin1String("list"))
                break;
            bool isIndex = false;
            const int index = step.toInt(&isIndex);
            // For orders.0.book this takes orders, its element 0, then book. The next check stops
            // at the first step that leads nowhere and names it.
            value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
            QVERIFY2(!value.isUndefined(), qPrintable(step));
        }
        QJsonValue expected = JsonShape::load(QStringLiteral("server/shapes/") + file);
        if (where == QLatin1String("list")) {
            QVERIFY(value.isArray());
            QVERIFY2(!value.toArray().isEmpty(), "the list should not be empty");
            // The file describes one entry. Wrapping it in an array of one element makes it the
            // shape of a list of such entries; the authors below are handled the same way.
            expected = QJsonArray{expected};
        } else if (where.endsWith(QLatin1String("authors"))) {
            expected = QJsonArray{expected};
        }
        // The differences are gathered and printed together, so one failing row shows all that was
        // found and not just the first.
        const QStringList problems = JsonShape::mismatches(value, expected);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // These requests also appear in answers_data, where the list sits inside the answer and its
    // length is not checked.
    void listsAreNotEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("library") << "/api/library" << "data";
        QTest::newRow("payments") << "/api/peygiri/carts/get/user?type=all&page=1" << "data";
        QTest::newRow("book search") << "/api/book/search/fx-alpha?q=%D8%AC%D8%AF%D9%88%D9%84" << "data";
        QTest::newRow("fast search") << "/api/search/book/fast?q=%D8%A2%D9%85%D8%A7%D8%B1" << "data";
    }

    void listsAreNotEmpty()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        // A shape over an empty list proves nothing: the fixtures must give entries.
        const auto reply = m_store->get(path, m_token);
        QCOMPARE(reply.status, 200);
        // toArray gives an empty array for a missing key or another type, so those fail here as
        // well.
        QVERIFY(!reply.object().value(key).toArray().isEmpty());
    }

private:
    // Created in initTestCase and shared by all rows, which is why additions from one row can be
    // seen by later ones.
    std::unique_ptr<StoreTestServer> m_store;
    QString m_token;
};

QTEST_GUILESS_MAIN(StoreShapesTest)
#include "tst_store_shapes.moc"
