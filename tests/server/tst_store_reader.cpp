// What the reader and the library ask of pagora-store: the library with its rentals, e-book
// documents with the service's own address, pages, page images, previews, the archive, the
// in-book search and annotations (JSON and the reader's form post).
#include "server/StoreTestServer.h"

#include "lib/BookSearchIndex.h"

#include <zip.h>

#include <QRegularExpression>
#include <QtTest>

using pagora::test::StoreTestServer;

// Starts one store server for the whole class and questions it over HTTP, mostly as the signed-in
// demo account. initTestCase keeps the account's token, which the tests pass along where a request
// needs an account and leave out where it must work without one. A slot ending in _data fills a
// table, and the slot of the same name then runs once per row. Qt Test runs the slots in the order
// they are declared, and they share the server's state, so annotations and bookmarks left by one
// are there for the next. Folding is tested by direct calls, and the profile test starts its own
// server.
class StoreReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot first and runs none of the others if a check here fails, so they can
    // use m_store and m_token without testing them again.
    void initTestCase()
    {
        m_store = std::make_unique<StoreTestServer>();
        QVERIFY2(m_store->ok(), qPrintable(m_store->error()));
        m_token = m_store->signIn();
        QVERIFY(!m_token.isEmpty());
    }

    // Puts the entries in a hash by book token, so the checks do not depend on the order in which
    // the library lists them.
    void libraryHoldsTheDemoBooks()
    {
        const QJsonArray data = m_store->get(QStringLiteral("/api/library"), m_token).object().value(QLatin1String("data")).toArray();
        QCOMPARE(data.size(), 3);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QHash<QString, QJsonObject> byBook;
        for (const QJsonValue &v : data)
            byBook.insert(v.toObject().value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString(),
                          v.toObject());
        // Bought for good: no end. A rental ending in a few days. A rental that ended.
        QVERIFY(!byBook.value(QStringLiteral("fx-alpha")).contains(QLatin1String("expire_at")));
        // A missing entry or key would read as 0 here, and then fail the lower bound below.
        const qint64 rental = byBook.value(QStringLiteral("fx-beta")).value(QLatin1String("expire_at")).toInteger();
        // 86400000 is one day (24 * 3600 * 1000), so the end must lie between 172800000 and
        // 604800000 ms from now. An end given in seconds would be about a thousand times smaller
        // than now and would fail.
        QVERIFY(rental > now + 2 * 86400000LL && rental < now + 7 * 86400000LL); // milliseconds
        // The ended rental still counts among the three entries; it is told from the running one
        // only by an end that lies in the past.
        QVERIFY(byBook.value(QStringLiteral("fx-gamma")).value(QLatin1String("expire_at")).toInteger() < now);
        QCOMPARE(byBook.value(QStringLiteral("fx-beta")).value(QLatin1String("book")).toObject().value(QLatin1String("e_book"))
                     .toObject().value(QLatin1String("version")).toString(),
                 QStringLiteral("ocr1"));
    }

    // Each key is a dotted walk through the answer's JSON down to one image location. Pages count
    // from zero in keys, request paths and file names alike, so pages.1 expects a file named 1.
    void imageLocationsArePathsUnderTheService_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ebook webpSec") << "/api/e-books/fx-beta/v2" << "pages.1.image.webpSec"
                                       << "/books/fx-beta/images/sec/1.webp";
        QTest::newRow("ebook jpeg") << "/api/e-books/fx-beta/v2" << "pages.1.image.jpeg" << "/books/fx-beta/images/1.jpg";
        QTest::newRow("page webp") << "/api/e-books/fx-alpha/pages/v2/0" << "image.webp"
                                   << "/books/fx-alpha/images/0.webp";
        QTest::newRow("preview jpeg") << "/fast-api/e-books/fx-delta/preview" << "pages.0.image.jpeg"
                                      << "/books/fx-delta/images/0.jpg";
    }

    // Checks the whole document first, then follows the key to a single location, compares it with
    // the expected path and downloads it.
    void imageLocationsArePathsUnderTheService()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto reply = m_store->get(path, m_token);
        QCOMPARE(reply.status, 200);
        // These two checks read the raw answer, so they cover all locations in it and not just the
        // one the key leads to.
        QVERIFY(!reply.body.contains("{{BASE}}"));
        QVERIFY(!reply.body.contains("http://"));
        QJsonValue value = reply.json();
        // For pages.1.image.webpSec this takes the member pages, its element 1, then image, then
        // webpSec. toInt sets index to false for a step that is no number, which selects the
        // object lookup. A step that does not exist gives an undefined value, which ends as an
        // empty string and fails the comparison.
        for (const QString &step : key.split(u'.')) {
            bool index = false;
            const int i = step.toInt(&index);
            value = index ? value.toArray().at(i) : value.toObject().value(step);
        }
        QCOMPARE(value.toString(), expected);
        // The base followed by the path, nothing added, is where the image is.
        QCOMPARE(m_store->get(value.toString()).status, 200);
    }

    void pagePathFollowsTheLoopbackNameUsed_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("base");
        QTest::newRow("localhost") << "localhost:%1" << "http://localhost:%1";
        QTest::newRow("127.0.0.1") << "127.0.0.1:%1" << "http://127.0.0.1:%1";
        QTest::newRow("foreign name") << "evil.example:%1" << "http://127.0.0.1:%1";
        // The C++ escape makes this host a"b, with a bare double quote that would end the JSON
        // string early if it were copied into the answer as it is.
        QTest::newRow("header injection") << "a\"b:%1" << "http://127.0.0.1:%1";
    }

    void pagePathFollowsTheLoopbackNameUsed()
    {
        // The quick search's page path is a whole address the client asks for the next pages.
        QFETCH(QString, host);
        QFETCH(QString, base);
        const auto reply = m_store->send("GET", QStringLiteral("/api/search/book/fast?q=a"), {}, {}, m_token,
                                         {{"Host", host.arg(m_store->port()).toStdString()}});
        // An unknown host name is not refused: the search still answers 200 and only the address
        // in path falls back.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.object().value(QLatin1String("path")).toString(),
                 base.arg(m_store->port()) + QStringLiteral("/api/search/book/fast"));
    }

    // fx-alpha has three pages numbered from 0, so 2.webp is its last image and 3.webp the first
    // one past the end. The empty type in the 404 rows is a filler that the test does not compare.
    void pageImages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("webp") << "/books/fx-alpha/images/2.webp" << 200 << QByteArray("image/webp");
        QTest::newRow("jpeg") << "/books/fx-alpha/images/0.jpg" << 200 << QByteArray("image/jpeg");
        QTest::newRow("sec") << "/books/fx-beta/images/sec/0.webp" << 200 << QByteArray("image/webp");
        QTest::newRow("cover") << "/covers/fx-delta.jpg" << 200 << QByteArray("image/jpeg");
        QTest::newRow("page past the end") << "/books/fx-alpha/images/3.webp" << 404 << QByteArray();
        QTest::newRow("no sec images") << "/books/fx-alpha/images/sec/0.webp" << 404 << QByteArray();
        QTest::newRow("unknown book") << "/books/fx-zzz/images/0.webp" << 404 << QByteArray();
        QTest::newRow("climbing out") << "/books/../../etc/passwd" << 404 << QByteArray();
        // %2F is an encoded slash, so the name is a single path segment until it is decoded; after
        // that it reads ../../catalogue.json. The answer must be 404 in this spelling as well as
        // in the plain one above.
        QTest::newRow("encoded climbing") << "/books/fx-alpha/images/..%2F..%2Fcatalogue.json" << 404 << QByteArray();
    }

    void pageImages()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        // Images come without any header, as the reader fetches them.
        const auto reply = m_store->get(path);
        QCOMPARE(reply.status, status);
        // Type and size are compared for found images only, so a 404 may carry whatever body and
        // content type it likes.
        if (status == 200) {
            QCOMPARE(QByteArray::fromStdString(reply.contentType), type);
            // Rules out an empty or nearly empty body; the picture itself is not decoded.
            QVERIFY(reply.body.size() > 10);
        }
    }

    // All rows are sent with the demo account's token, so the codes tell what that account may
    // read. 403 stands for a book that exists but is not the account's to read now, and 404 for a
    // book or page that does not exist. A rental that has ended is refused like a book never
    // bought.
    void readingNeedsTheBook_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("owned") << "/api/e-books/fx-alpha/v2" << 200;
        QTest::newRow("rented") << "/api/e-books/fx-beta/pages/v2/1" << 200;
        QTest::newRow("rental ended") << "/api/e-books/fx-gamma/v2" << 403;
        QTest::newRow("not bought") << "/api/e-books/fx-delta/v2" << 403;
        QTest::newRow("unknown") << "/api/e-books/fx-none/v2" << 404;
        QTest::newRow("page past the end") << "/api/e-books/fx-alpha/pages/v2/3" << 404;
        QTest::newRow("archive of a book not bought") << "/api/zip/download?token=fx-delta" << 403;
        // The same book answers 403 for its document and its archive in the rows above; the
        // preview alone is open without buying it.
        QTest::newRow("preview of a book not bought") << "/fast-api/e-books/fx-delta/preview" << 200;
    }

    void readingNeedsTheBook()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QCOMPARE(m_store->get(path, m_token).status, status);
    }

    // Opens the downloaded bytes as a zip in memory and collects the page numbers from the entry
    // names. They go into a set, so the order of the entries does not matter.
    void archiveEntriesNamePages()
    {
        const auto reply = m_store->get(QStringLiteral("/api/zip/download?token=fx-alpha"), m_token);
        QCOMPARE(reply.status, 200);
        QCOMPARE(QByteArray::fromStdString(reply.contentType), QByteArray("application/zip"));
        zip_error_t error;
        zip_error_init(&error);
        // The 0 before the error argument tells libzip not to free the buffer. The bytes still
        // belong to reply.body, so reply has to outlive the archive.
        zip_source_t *source = zip_source_buffer_create(reply.body.constData(), zip_uint64_t(reply.body.size()), 0, &error);
        QVERIFY(source);
        // Once this succeeds the archive owns the source, so zip_close below releases both and the
        // source must not be freed separately.
        zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        QVERIFY(archive);
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        QCOMPARE(count, zip_int64_t(3));
        // Group 1 is the page number, and a dash may add more text: 2.webp and 2-x.webp both mean
        // page 2. The added text may not hold a slash and the match is anchored at both ends, so
        // an entry inside a folder fails.
        static const QRegularExpression name(QStringLiteral("^(\\d+)(-[^/]*)?\\.webp$"));
        QSet<int> pages;
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString entry = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
            const auto match = name.match(entry);
            // The entry name is the message, so a failure shows which name did not fit.
            QVERIFY2(match.hasMatch(), qPrintable(entry));
            pages.insert(match.captured(1).toInt());
        }
        zip_close(archive);
        // Three entries that give exactly these three numbers also mean that no page comes twice.
        // The extra parentheses keep the macro from taking the commas in the braces for argument
        // separators.
        QCOMPARE(pages, (QSet<int>{0, 1, 2}));
    }

    // Searches for a word found on two pages. The hits have to come in page order, each with the
    // word marked in its preview and repeated in word.str.
    void inBookSearchMarksTheHits()
    {
        const auto reply = m_store->get(QStringLiteral("/api/book/search/fx-alpha?q=") +
                                            StoreTestServer::encoded(QStringLiteral("جدول")),
                                        m_token);
        QCOMPARE(reply.status, 200);
        const QJsonArray data = reply.object().value(QLatin1String("data")).toArray();
        QCOMPARE(data.size(), 2);
        // total counts the hits of the whole search, and here it equals the entries returned
        // because both fit on one page.
        QCOMPARE(reply.object().value(QLatin1String("total")).toInt(), 2);
        for (const QJsonValue &hit : data) {
            QVERIFY(hit.toObject().value(QLatin1String("preview")).toString().contains(QStringLiteral("<em>جدول</em>")));
            QCOMPARE(hit.toObject().value(QLatin1String("word")).toObject().value(QLatin1String("str")).toString(),
                     QStringLiteral("جدول"));
        }
        QCOMPARE(data.at(0).toObject().value(QLatin1String("page_index")).toInt(), 0);
        QCOMPARE(data.at(1).toObject().value(QLatin1String("page_index")).toInt(), 1);

        // Latin words match regardless of case; nothing found is an empty page, not an error.
        QCOMPARE(m_store->get(QStringLiteral("/api/book/search/fx-alpha?q=sqlite"), m_token).object()
                     .value(QLatin1String("total")).toInt(),
                 1);
        const auto none = m_store->get(QStringLiteral("/api/book/search/fx-alpha?q=zzz"), m_token);
        QCOMPARE(none.status, 200);
        QVERIFY(none.object().value(QLatin1String("data")).toArray().isEmpty());
        // %3Cb%3E is the encoded form of a b between angle brackets. The answer repeats the
        // decoded query character for character, so the brackets come back unescaped in the JSON
        // string.
        const auto markup = m_store->get(QStringLiteral("/api/book/search/fx-alpha?q=%3Cb%3E"), m_token);
        QCOMPARE(markup.object().value(QLatin1String("query")).toString(), QStringLiteral("<b>"));
    }

    // Each row pairs a text with its exact folded form. Three rows replace characters one for one
    // and keep the length; the row with the short vowel is the one that gets shorter, from 8
    // characters to 7.
    void searchFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("arabic kaf and yeh") << QStringLiteral("كتابي") << QStringLiteral("کتابی");
        QTest::newRow("latin case") << QStringLiteral("SQLite") << QStringLiteral("sqlite");
        QTest::newRow("short vowels dropped") << QStringLiteral("کتابِ نو") << QStringLiteral("کتاب نو");
        // The zero-width non-joiner turns into a space and does not vanish, so the folded text
        // falls into two words and keeps its 6 characters.
        QTest::newRow("zwnj as space") << QStringLiteral("می\u200cرود") << QStringLiteral("می رود");
    }

    // Calls fold directly, with no server involved. Besides the folded text it fills positions
    // with the index in the original text that each folded character came from, which is what
    // allows a hit in folded text to be located in the original.
    void searchFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QList<int> positions;
        QCOMPARE(pagora::store::BookSearchIndex::fold(text, &positions), folded);
        // One position per folded character. A dropped character can only move the later positions
        // ahead, hence the lower bound i in the loop: in the short vowel row the mark at index 4
        // goes, so the folded space at 4 comes from index 5.
        QCOMPARE(positions.size(), folded.size());
        // Every folded character points back at its own place in the text.
        for (int i = 0; i < positions.size(); ++i)
            QVERIFY(positions.at(i) >= i && positions.at(i) < text.size());
    }

    // Takes one annotation through creation, a JSON change, two form posts, the listing and
    // removal. The later steps all use the token handed out at creation, so the steps cannot
    // change places.
    void annotationLifeCycle()
    {
        const QJsonObject props{{QStringLiteral("start"), QJsonObject{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), 1}}},
                                {QStringLiteral("end"), QJsonObject{{QStringLiteral("paragraph"), 0}, {QStringLiteral("word"), 2}}},
                                {QStringLiteral("points"), QJsonArray{QJsonObject{{QStringLiteral("x"), 0.7}, {QStringLiteral("y"), 0.1}},
                                                                      QJsonObject{{QStringLiteral("x"), 0.5}, {QStringLiteral("y"), 0.1}}}}};
        auto created = m_store->post(QStringLiteral("/api/e-books/fx-beta/pages/1/annotations"),
                                     {{QStringLiteral("color"), QStringLiteral("#4ea1e4")},
                                      {QStringLiteral("type"), QStringLiteral("highlight")},
                                      {QStringLiteral("properties"), props}},
                                     m_token);
        QCOMPARE(created.status, 200);
        const QString token = created.object().value(QLatin1String("token")).toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(created.object().value(QLatin1String("page_index")).toInt(), 1);
        // Compares the whole object, so the properties have to come back with nothing added, lost
        // or rounded. The order of the keys plays no part in the comparison.
        QCOMPARE(created.object().value(QLatin1String("properties")).toObject(), props);

        // JSON change of colour and type.
        auto changed = m_store->put(QStringLiteral("/api/annotations/") + token,
                                    {{QStringLiteral("color"), QStringLiteral("#e57373")},
                                     {QStringLiteral("type"), QStringLiteral("underline")},
                                     {QStringLiteral("properties"), props}},
                                    m_token);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.object().value(QLatin1String("type")).toString(), QStringLiteral("underline"));

        // The reader's form post: colour, type and a note.
        auto form = m_store->send("POST", QStringLiteral("/api/annotations/") + token,
                                  "color=%2381c784&type=underline&text=" +
                                      QUrl::toPercentEncoding(QStringLiteral("یادداشت من & تو")),
                                  "application/x-www-form-urlencoded", m_token);
        QCOMPARE(form.status, 200);
        // A # has to be sent as %23 in the form body, so color=%2381c784 must come back as
        // #81c784.
        QCOMPARE(form.object().value(QLatin1String("color")).toString(), QStringLiteral("#81c784"));
        // The note holds an ampersand to test the decoding. toPercentEncoding sends it as %26; a
        // bare one would start a new form field and cut the note short at that place.
        QCOMPARE(form.object().value(QLatin1String("text")).toString(), QStringLiteral("یادداشت من & تو"));
        // Without text the note is gone.
        form = m_store->send("POST", QStringLiteral("/api/annotations/") + token, "color=%2381c784&type=underline",
                             "application/x-www-form-urlencoded", m_token);
        // The key itself must be absent; an empty string under text would fail this check.
        QVERIFY(!form.object().contains(QLatin1String("text")));

        // This address has no page number and lists the annotations of the whole book. Others may
        // be among them, so the new one is looked up by its token.
        const auto all = m_store->get(QStringLiteral("/api/e-books/fx-beta/annotations"), m_token).array();
        QVERIFY(std::any_of(all.begin(), all.end(),
                            [&](const QJsonValue &v) { return v.toObject().value(QLatin1String("token")).toString() == token; }));

        QCOMPARE(m_store->del(QStringLiteral("/api/annotations/") + token, m_token).status, 200);
        // The second removal finds nothing under the token, which shows that the first one really
        // took the annotation away.
        QCOMPARE(m_store->del(QStringLiteral("/api/annotations/") + token, m_token).status, 404);
    }

    // Posts a note twice to the same address, the second time with the token from the first
    // answer. The token must stay the same and the text must change, so a client can send a note
    // again without getting a new one. The note is not removed at the end and stays on fx-alpha.
    void noteSentAgainWithItsTokenIsChanged()
    {
        // start and end are empty objects and there is a single point: a shape is accepted without
        // a range of words.
        const QJsonObject note{{QStringLiteral("color"), QStringLiteral("#ffd54f")},
                               {QStringLiteral("type"), QStringLiteral("shape")},
                               {QStringLiteral("text"), QStringLiteral("اول")},
                               {QStringLiteral("properties"),
                                QJsonObject{{QStringLiteral("start"), QJsonObject()}, {QStringLiteral("end"), QJsonObject()},
                                            {QStringLiteral("points"),
                                             QJsonArray{QJsonObject{{QStringLiteral("x"), 0.5}, {QStringLiteral("y"), 0.5}}}}}}};
        const auto first = m_store->post(QStringLiteral("/api/e-books/fx-alpha/pages/0/annotations"), note, m_token);
        QCOMPARE(first.status, 200);
        // Works on a copy, so everything but the token and the text is sent exactly as before.
        QJsonObject again = note;
        again.insert(QStringLiteral("token"), first.object().value(QLatin1String("token")));
        again.insert(QStringLiteral("text"), QStringLiteral("دوم"));
        const auto second = m_store->post(QStringLiteral("/api/e-books/fx-alpha/pages/0/annotations"), again, m_token);
        QCOMPARE(second.object().value(QLatin1String("token")), first.object().value(QLatin1String("token")));
        QCOMPARE(second.object().value(QLatin1String("text")).toString(), QStringLiteral("دوم"));
    }

    // Registers a second account and uses its token on an annotation of the demo account.
    void annotationsOfOthersAreOutOfReach()
    {
        // A second account cannot change the demo account's annotations.
        const QString phone = QStringLiteral("989125550077");
        // This has to come before the registration, which hands back the tracking_code from this
        // answer together with the code.
        const auto verify = m_store->post(QStringLiteral("/api/auth/phone/verify"), {{QStringLiteral("phone"), phone}});
        const auto reg = m_store->post(
            QStringLiteral("/api/auth/register"),
            {{QStringLiteral("fullname"), QStringLiteral("دیگری")}, {QStringLiteral("phone"), phone},
             {QStringLiteral("password"), QStringLiteral("other-1")}, {QStringLiteral("code"), QStringLiteral("123456")},
             {QStringLiteral("tracking_code"), verify.object().value(QLatin1String("tracking_code"))}});
        const QString other = reg.object().value(QLatin1String("auth")).toString();
        QVERIFY(!other.isEmpty());
        // The answer is 404 and not 403, the same as for an annotation that does not exist, so the
        // second account does not learn that the token is in use.
        QCOMPARE(m_store->del(QStringLiteral("/api/annotations/ann-demo-1"), other).status, 404);
        QCOMPARE(m_store->put(QStringLiteral("/api/annotations/ann-demo-1"), {{QStringLiteral("color"), QStringLiteral("#000000")}},
                              other)
                     .status,
                 404);
        // The previous test left a note of the demo account on this book, so an empty list here
        // shows that listings are kept apart by account.
        QVERIFY(m_store->get(QStringLiteral("/api/e-books/fx-alpha/annotations"), other).array().isEmpty());
    }

    // 422 is for a body that is valid JSON but breaks a rule for annotations; 400 is for a body
    // that cannot be parsed at all.
    void badAnnotations_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // Written with escapes: raw strings holding '#' confuse moc.
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"scribble\",\"color\":\"\x23" "000000\",\"properties\":{}}") << 422;
        QTest::newRow("bad colour") << QByteArray("{\"type\":\"highlight\",\"color\":\"red\",\"properties\":{}}") << 422;
        QTest::newRow("properties not an object") << QByteArray("{\"type\":\"highlight\",\"properties\":[1]}") << 422;
        // \x23 is the # sign. The literal is split after it because a hex escape takes in all hex
        // digits that follow, and the zeros of the colour would become part of it.
        QTest::newRow("no type") << QByteArray("{\"color\":\"\x23" "000000\"}") << 422;
        QTest::newRow("malformed") << QByteArray("{\"type\":") << 400;
    }

    // Uses send with raw bytes, since the cut-off JSON of the last row could not be built as a
    // JSON object.
    void badAnnotations()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QCOMPARE(m_store->send("POST", QStringLiteral("/api/e-books/fx-alpha/pages/0/annotations"), body,
                               "application/json", m_token)
                     .status,
                 status);
    }

    // The flags are the strings "true" and "false", not JSON booleans. Comparing whole QJsonValue
    // objects checks the type too, so a real boolean would fail here.
    void bookFlagsAreTexts()
    {
        const QJsonObject owned = m_store->get(QStringLiteral("/api/books/fx-alpha"), m_token).object();
        QCOMPARE(owned.value(QLatin1String("has_book")), QJsonValue(QStringLiteral("true")));
        QCOMPARE(owned.value(QLatin1String("has_file")), QJsonValue(QStringLiteral("true")));
        // A rental that has ended no longer counts as having the book, although the library goes
        // on listing it.
        const QJsonObject expired = m_store->get(QStringLiteral("/api/books/fx-gamma"), m_token).object();
        QCOMPARE(expired.value(QLatin1String("has_book")), QJsonValue(QStringLiteral("false")));
        // Asked without a token, the book still answers, with both flags at "false".
        const QJsonObject anonymous = m_store->get(QStringLiteral("/api/books/fx-alpha")).object();
        QCOMPARE(anonymous.value(QLatin1String("has_book")), QJsonValue(QStringLiteral("false")));
        QCOMPARE(anonymous.value(QLatin1String("bookmark")), QJsonValue(QStringLiteral("false")));
        QCOMPARE(m_store->get(QStringLiteral("/api/books/fx-nothing")).status, 404);
    }

    // Creating and deleting each answer with the account's list after the change, so the result is
    // read from the reply itself. The bookmark is taken away again, which leaves the shared server
    // without it.
    void bookmarks()
    {
        auto list = m_store->post(QStringLiteral("/api/bookmark/create"), {{QStringLiteral("book_id"), QStringLiteral("fx-gamma")}},
                                  m_token);
        QCOMPARE(list.status, 200);
        // The book just added is expected at the head of the list.
        QCOMPARE(list.array().at(0).toObject().value(QLatin1String("token")).toString(), QStringLiteral("fx-gamma"));
        QCOMPARE(m_store->get(QStringLiteral("/api/books/fx-gamma"), m_token).object().value(QLatin1String("bookmark")),
                 QJsonValue(QStringLiteral("true")));
        list = m_store->post(QStringLiteral("/api/bookmark/delete"), {{QStringLiteral("book_id"), QStringLiteral("fx-gamma")}},
                             m_token);
        QCOMPARE(list.status, 200);
        for (const QJsonValue &v : list.array())
            QVERIFY(v.toObject().value(QLatin1String("token")).toString() != QLatin1String("fx-gamma"));
        // An unknown book in the request body gives 422, whereas an unknown book in the path gives
        // 404.
        QCOMPARE(m_store->post(QStringLiteral("/api/bookmark/create"), {{QStringLiteral("book_id"), QStringLiteral("nope")}},
                               m_token)
                     .status,
                 422);
    }

    // An empty q matches the whole catalogue, which lets the page arithmetic be checked against a
    // known total. These requests carry no token.
    void quickSearchPages()
    {
        const auto first = m_store->get(QStringLiteral("/api/search/book/fast?q=&pagination=3&page=1"));
        QCOMPARE(first.status, 200);
        const QJsonObject o = first.object();
        // The four books of the catalogue and the one sold only in print.
        QCOMPARE(o.value(QLatin1String("total")).toInt(), 5);
        // Five books at three a page make two pages, of three and then two entries.
        QCOMPARE(o.value(QLatin1String("last_page")).toInt(), 2);
        QCOMPARE(o.value(QLatin1String("path")).toString(), m_store->base() + QStringLiteral("/api/search/book/fast"));
        // The client asks for the next page at path + "?q=...&pagination=12&page=2".
        const auto second = m_store->get(QStringLiteral("/api/search/book/fast?q=&pagination=3&page=2"));
        QCOMPARE(second.object().value(QLatin1String("data")).toArray().size(), 2);
        QCOMPARE(second.object().value(QLatin1String("current_page")).toInt(), 2);
        // A page number past any list (or too large to count) answers the first page, not an error.
        for (const char *page : {"999999999999", "2147483647", "100001", "-3", "x"}) {
            // The values fail in different ways: 999999999999 does not fit a 32-bit int,
            // 2147483647 is the largest that does, so any sum or product with it would overflow,
            // -3 is below the range and x is no number.
            const auto clamped = m_store->get(QStringLiteral("/api/search/book/fast?q=&page=") + QLatin1String(page));
            QCOMPARE(clamped.status, 200);
            QCOMPARE(clamped.object().value(QLatin1String("current_page")).toInt(), 1);
        }
        // Writers, translators and publishers are searched too.
        const auto byWriter = m_store->get(QStringLiteral("/api/search/book/fast?q=strang"));
        QCOMPARE(byWriter.object().value(QLatin1String("total")).toInt(), 1);
    }

    // The first three letters of the name are enough to find the city, so title filters by a part
    // of the text and need not be complete. No token is sent.
    void lookupsFilterByText()
    {
        const QJsonArray cities = m_store->get(QStringLiteral("/api/cities?title=") +
                                               StoreTestServer::encoded(QStringLiteral("شیر"))).array();
        QCOMPARE(cities.size(), 1);
        QCOMPARE(cities.at(0).toObject().value(QLatin1String("title")).toString(), QStringLiteral("شیراز"));
    }

    // Changes name, city and picture on a server started just for this test, not on the one in
    // m_store that the other slots use.
    void profileUpdateAndPicture()
    {
        StoreTestServer store;
        QVERIFY(store.ok());
        const QString token = store.signIn();
        // QJsonValue() is a JSON null, so degree, study_field and university are sent as present
        // but empty, which the update has to accept.
        const QJsonObject user{{QStringLiteral("city"), QJsonObject{{QStringLiteral("title"), QStringLiteral("مشهد")},
                                                                    {QStringLiteral("token"), QStringLiteral("city-2")}}},
                               {QStringLiteral("degree"), QJsonValue()},
                               {QStringLiteral("study_field"), QJsonValue()},
                               {QStringLiteral("university"), QJsonValue()},
                               {QStringLiteral("firstname"), QStringLiteral("نیما")},
                               {QStringLiteral("lastname"), QStringLiteral("کاظمی")}};
        // The path begins with two slashes, and the server has to route it in that form.
        auto reply = store.put(QStringLiteral("//profile"),
                               {{QStringLiteral("address"), QStringLiteral("مشهد")},
                                {QStringLiteral("email"), QStringLiteral("n@example.com")},
                                {QStringLiteral("postal_code"), QStringLiteral("9111111111")},
                                {QStringLiteral("user"), user}},
                               token);
        QCOMPARE(reply.status, 200);
        // The title is not sent; it has to be put together from firstname and lastname with a
        // space between them.
        QCOMPARE(reply.object().value(QLatin1String("title")).toString(), QStringLiteral("نیما کاظمی"));
        QCOMPARE(reply.object().value(QLatin1String("user")).toObject().value(QLatin1String("city")).toObject()
                     .value(QLatin1String("title")).toString(),
                 QStringLiteral("مشهد"));
        // Only the city differs from the accepted user, so the 422 is down to the unknown city
        // token.
        QJsonObject badUser = user;
        badUser.insert(QStringLiteral("city"), QJsonObject{{QStringLiteral("token"), QStringLiteral("city-999")}});
        QCOMPARE(store.put(QStringLiteral("//profile"), {{QStringLiteral("user"), badUser}}, token).status, 422);

        // Picture upload: a JPEG is stored and served; anything else is refused.
        QFile jpeg(qEnvironmentVariable("PAGORA_FIXTURES_DIR") + QStringLiteral("/server/catalogue/covers/fx-alpha.jpg"));
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        httplib::Client client("127.0.0.1", store.port());
        // The token is the whole header value, with no scheme word in front of it.
        const httplib::Headers headers{{"authorization", token.toStdString()}};
        // The file name sent along points out of the folder. The checks below want a path under
        // avatars/ without any dots of that kind, so the name must not decide where the picture is
        // put.
        httplib::MultipartFormDataItems items{{"image", jpeg.readAll().toStdString(), "../../me.jpg", "image/jpeg"}};
        auto res = client.Post("/profile/upload/image", headers, items);
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        const QString image = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()
                                  .value(QLatin1String("image")).toString();
        QVERIFY(image.startsWith(QLatin1String("avatars/")));
        QVERIFY(!image.contains(QLatin1String("..")));
        // The answer gives the path without a leading slash, so one is added here. The picture is
        // served without a token.
        QCOMPARE(store.get(u'/' + image).status, 200);
        // The name and the declared type both say JPEG while the bytes are a shell script, so the
        // 422 has to come from looking at the content.
        httplib::MultipartFormDataItems notImage{{"image", "#!/bin/sh\necho hi\n", "x.jpg", "image/jpeg"}};
        res = client.Post("/profile/upload/image", headers, notImage);
        QCOMPARE(res->status, 422);
        // FF D8 FF are the opening bytes of a JPEG, so this passes for a picture and it is the
        // size that must be refused: 3 + 3 * 1048576 = 3145731 bytes. The length 3 is given so
        // that exactly those bytes are copied.
        httplib::MultipartFormDataItems tooBig{{"image", std::string("\xFF\xD8\xFF", 3) + std::string(3 * 1024 * 1024, 'x'),
                                                "big.jpg", "image/jpeg"}};
        res = client.Post("/profile/upload/image", headers, tooBig);
        QCOMPARE(res->status, 413);
    }

    // These pages are HTML for a browser and are asked for without a token.
    void webPages()
    {
        const auto store = m_store->get(QStringLiteral("/bookstore"));
        QCOMPARE(store.status, 200);
        // find returning 0 means the type starts with this text, so a charset may follow it.
        QVERIFY(store.contentType.find("text/html") == 0);
        QVERIFY(store.body.contains("/books/fx-delta"));
        const auto book = m_store->get(QStringLiteral("/books/fx-alpha"));
        QCOMPARE(book.status, 200);
        QVERIFY(book.body.contains(QStringLiteral("مبانی پایگاه داده").toUtf8()));
        QVERIFY(!book.body.contains("<p><p>")); // the catalogue's HTML is shown as text
        QCOMPARE(m_store->get(QStringLiteral("/books/fx-unknown")).status, 404);
    }

private:
    // Held by pointer so that the server starts in initTestCase, where a failed start can be
    // reported, and not when the test object is built.
    std::unique_ptr<StoreTestServer> m_store;
    QString m_token;
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(StoreReaderTest)
#include "tst_store_reader.moc"
