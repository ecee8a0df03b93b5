// The store book record of the book page and the bookmarks, and the entries of its rows of other
// books: every form the service may send.
#include "records/BooksPageModel.h"
#include "records/SimilarBooksModelCache.h"

#include <QJsonDocument>
#include <QtTest>

using namespace pagora::records;

namespace {
// Malformed text ends up as an empty object, which BooksPageModel accepts as a book without
// values. In a test that expects failure, a typo in the JSON would thus appear as an unexpected
// success.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// The slots cover two opposite rules of the same decoder: the three flags tolerate any form and
// fall back to false, while other fields refuse a value of the wrong type and fail the whole book.
// Each test decodes its own small object, so slots can be added or moved freely.
class TestBooksPageRecords : public QObject
{
    Q_OBJECT
private slots:
    void flags_data()
    {
        // The value column holds raw JSON, quotes included. "true" within escaped quotes is
        // therefore a JSON text, while the bare word is a JSON boolean, and only the text form
        // counts as true.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("owned");
        QTest::newRow("text true") << QByteArray("\"true\"") << true;
        QTest::newRow("JSON true counts false") << QByteArray("true") << false;
        QTest::newRow("text false") << QByteArray("\"false\"") << false;
        QTest::newRow("text True (capital) is not true") << QByteArray("\"True\"") << false;
        QTest::newRow("number 1") << QByteArray("1") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("an object") << QByteArray("{}") << false;
    }
    void flags()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, owned);
        // All three flags must follow one rule, so every row is tried under each key. For the
        // first row and has_book the decoded text is {"has_book": "true"}.
        for (const char *key : {"has_book", "has_file", "bookmark"}) {
            const std::optional<BooksPageModel> book =
                BooksPageModel::fromJson(parse("{\"" + QByteArray(key) + "\": " + value + "}"));
            // Even null, a number or an object under a flag must not fail the decode; such a value
            // only reads as false.
            QVERIFY(book);
            // The key is wrapped in QByteArray because == on two char pointers compares addresses,
            // not text.
            const bool got = QByteArray(key) == "has_book" ? book->hasBook
                : QByteArray(key) == "has_file"            ? book->hasFile
                                                           : book->bookmark;
            QCOMPARE(got, owned);
        }
    }

    void missingKeysGiveEmptyValues()
    {
        // An empty object is a valid book. Single values come back empty and flags false, while
        // authors is an empty list that can be looped over without a check.
        const std::optional<BooksPageModel> book = BooksPageModel::fromJson(QJsonObject());
        QVERIFY(book);
        QVERIFY(!book->title && !book->ebookPrice && !book->frontCover);
        QVERIFY(!book->hasEBook && !book->hasBook && !book->hasFile && !book->bookmark);
        QVERIFY(book->authors.isEmpty());
    }

    void fullBook()
    {
        // This mixes in forms the decoder has to let through: translator_authors holds a number
        // and a text, deleted_at is an object, edition is a text and the publisher's logo is null.
        // Making any of these strict would fail the whole book.
        const std::optional<BooksPageModel> book = BooksPageModel::fromJson(parse(R"({
            "title": "T", "price": 1000, "ebook_price": -1, "rent_3_price": 10, "rent_6_price": -1,
            "rent_12_price": 30, "print_price": 2000, "front_cover": {"medium": "covers/a.jpg"},
            "isbn": "978-1", "year": 1401, "nobat_chap": 2, "description": "<p>x</p>", "token": "bk",
            "deleted_at": {"any": [1]}, "edition": "سوم", "publisher_title": "P",
            "authors": [{"id": 1, "title": "A", "pivot": {"book_id": 1, "author_id": 1, "role": "writer"}},
                        {"id": 2, "title": "B", "pivot": {"role": "translator"}}],
            "translator_authors": [1, "x"],
            "e_book": {"pages_count": 320, "toc": [], "token": "e"},
            "publisher": {"title": "P", "logo": null, "token": "p", "slug": "p"},
            "tags": [{"title": "t"}], "vitrines": [], "study_subjects": [],
            "bookmark": "true", "has_book": "false", "has_file": "true"})"));
        QVERIFY(book);
        // A price of -1 is kept as sent; it is not turned into an empty value.
        QCOMPARE(book->ebookPrice, qint64(-1));
        QCOMPARE(book->frontCover->medium, QStringLiteral("covers/a.jpg"));
        QCOMPARE(book->authors.size(), 2);
        // isWriter() depends on the role inside the pivot: "writer" for the first author,
        // "translator" for the second, though both are in the authors list.
        QVERIFY(book->authors.at(0).isWriter());
        QVERIFY(!book->authors.at(1).isWriter());
        QVERIFY(book->hasEBook);
        QCOMPARE(book->eBookPagesCount, qint64(320));
        QVERIFY(book->bookmark && !book->hasBook && book->hasFile);
        // The record as it came is what the reader gets for a preview.
        QCOMPARE(book->toJson().value("edition").toString(), QStringLiteral("سوم"));
    }

    void withoutEBook()
    {
        const std::optional<BooksPageModel> book = BooksPageModel::fromJson(parse(R"({"title": "T"})"));
        QVERIFY(book && !book->hasEBook && !book->eBookPagesCount);
        // It is the presence of the e_book object that sets hasEBook, not its content. An empty
        // object gives an e-book whose page count is unknown, so code that needs the count has to
        // check it separately.
        const std::optional<BooksPageModel> emptyEBook = BooksPageModel::fromJson(parse(R"({"e_book": {}})"));
        QVERIFY(emptyEBook && emptyEBook->hasEBook && !emptyEBook->eBookPagesCount);
    }

    // Each row has a single wrong type, at the top level or nested. Numbers are not read from
    // text, and a fractional year such as 1401.5 is refused rather than rounded. Entries of tags
    // may not be texts, whereas the full book above has a text in translator_authors and still
    // decodes.
    void wrongTypesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("price as text") << QByteArray(R"({"price": "1000"})");
        QTest::newRow("title as number") << QByteArray(R"({"title": 5})");
        QTest::newRow("authors not a list") << QByteArray(R"({"authors": {}})");
        QTest::newRow("author entry not an object") << QByteArray(R"({"authors": [1]})");
        QTest::newRow("pivot role as number") << QByteArray(R"({"authors": [{"pivot": {"role": 1}}]})");
        QTest::newRow("e_book not an object") << QByteArray(R"({"e_book": "x"})");
        QTest::newRow("e_book page count as text") << QByteArray(R"({"e_book": {"pages_count": "3"}})");
        QTest::newRow("cover not an object") << QByteArray(R"({"front_cover": "a.jpg"})");
        QTest::newRow("fractional year") << QByteArray(R"({"year": 1401.5})");
        QTest::newRow("tags of texts") << QByteArray(R"({"tags": ["a"]})");
    }
    void wrongTypesFail()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!BooksPageModel::fromJson(parse(json), &error));
        // Only the presence of a message is required here, so its wording and the path in it may
        // change without breaking these rows.
        QVERIFY(!error.isEmpty());
    }

    void similarEntry()
    {
        // The tile is decoded by a record of its own, yet a price of -1 passes here too, and a
        // price given as text fails the entry.
        const std::optional<SimilarBooksModelCache> tile = SimilarBooksModelCache::fromJson(parse(
            R"({"id": 3, "token": "t", "front_cover": {"medium": "m"}, "price": -1, "publisher": "any", "title": "x"})"));
        QVERIFY(tile);
        QCOMPARE(tile->token, QStringLiteral("t"));
        QVERIFY(!SimilarBooksModelCache::fromJson(parse(R"({"price": "cheap"})")));
    }
};

// No application object is created at all, so a test added here must not rely on an event loop or
// on anything else that needs QCoreApplication.
QTEST_APPLESS_MAIN(TestBooksPageRecords)
#include "tst_bookspage_records.moc"
