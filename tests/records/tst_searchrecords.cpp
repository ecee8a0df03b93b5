// In-book search pages, store quick-search pages and the colour texts.
#include "records/ColorHelper.h"
#include "records/HexColor.h"
#include "records/SearchBookModel.h"
#include "records/SearchModel.h"

#include <QJsonDocument>
#include <QtTest>

using namespace pagora::records;

namespace {
// Invalid JSON becomes an empty object, which has no data list. A typo in a failure row would then
// most likely be reported under "data" and not under the path the row expects.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// moc reads "//" inside raw strings as a comment, so addresses in test JSON use escaped slashes.
const QByteArray kPaging = "\"current_page\": 1, \"from\": 1, \"last_page\": 3, \"next_page_url\": \"u2\", "
                           "\"path\": \"http://h/p\", \"per_page\": 12, \"prev_page_url\": null, \"to\": 12, "
                           "\"total\": 30, \"query\": \"q\", \"type\": \"t\"";
} // namespace

// Two page decoders are tested side by side: one for hits inside a book, one for the store's quick
// search. Both take the paging fields from the top level and require a data list, but their
// entries differ: an in-book hit carries a shared, mutable word, a store hit a book record
// compared by value. The colour tests at the end are independent of both.
class TestSearchRecords : public QObject
{
    Q_OBJECT
private slots:
    void inBookSearch()
    {
        // The raw part begins with a comma because the shared paging text ends without one; the
        // braces are added here as well.
        const QByteArray json = "{" + kPaging + R"(, "data": [
            {"preview": "... word ...", "page_index": 4, "word": {"str": "word", "boundary": [0.1, 0.2, 0.3, 0.4]}}]})";
        QString error;
        auto page = SearchModel::fromJson(parse(json), &error);
        QVERIFY2(page, qPrintable(error));
        QCOMPARE(page->pagination().current_page, 1);
        // A null address reads as no value. Page 1 of 3 is not the last page, which the next line
        // checks.
        QVERIFY(!page->pagination().prev_page_url);
        QVERIFY(!page->pagination().isLastPage());
        QCOMPARE(page->data().size(), 1);
        QCOMPARE(page->data().at(0).word()->str, QStringLiteral("word"));
        // Words are mutable and shared: a decode of the same page is not the same page.
        auto again = SearchModel::fromJson(parse(json));
        QVERIFY(!(*again == *page));
        // Compared with itself the page holds the same word objects, so equality does hold when
        // the words are shared.
        QCOMPARE(*page, *page);
    }

    void failures_data()
    {
        // storeSearch picks the decoder for the row, so one table serves both kinds of page. A
        // path such as data[0].data.price has data twice because each store hit wraps its book in
        // an object of that name.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("storeSearch");
        QTest::addColumn<QString>("where");
        // The paging fields are all valid here, so the absent list is the only thing that can
        // fail.
        QTest::newRow("data missing") << QByteArray("{" + kPaging + "}") << false << "data";
        QTest::newRow("data object") << QByteArray(R"({"data": {}})") << false << "data";
        // A hit must have a word, and that word must have a boundary, as the next row shows; the
        // preview and page index cannot stand in for it.
        QTest::newRow("hit without word") << QByteArray(R"({"data": [{"preview": "p", "page_index": 1}]})") << false
                                          << "data[0].word";
        QTest::newRow("hit word without boundary")
            << QByteArray(R"({"data": [{"page_index": 1, "word": {"str": "x"}}]})") << false << "data[0].word.boundary";
        QTest::newRow("current_page text") << QByteArray(R"({"current_page": "1", "data": []})") << false
                                           << "current_page";
        QTest::newRow("store data missing") << QByteArray(R"({"current_page": 1})") << true << "data";
        QTest::newRow("store price text") << QByteArray(R"({"data": [{"data": {"price": "100"}}]})") << true
                                          << "data[0].data.price";
        QTest::newRow("store authors object") << QByteArray(R"({"data": [{"data": {"authors": {}}}]})") << true
                                              << "data[0].data.authors";
        QTest::newRow("store author id text") << QByteArray(R"({"data": [{"data": {"authors": [{"id": "1"}]}}]})")
                                              << true << "data[0].data.authors[0].id";
        QTest::newRow("store cover text") << QByteArray(R"({"data": [{"data": {"front_cover": "x"}}]})") << true
                                          << "data[0].data.front_cover";
        // In a store book dir is not a text: "rtl" is refused here, while the full sample further
        // down has false and decodes.
        QTest::newRow("store dir text") << QByteArray(R"({"data": [{"data": {"dir": "rtl"}}]})") << true
                                        << "data[0].data.dir";
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, storeSearch);
        QFETCH(QString, where);
        QString error;
        // The two decoders return different types, so each result is reduced to has_value() to
        // give both branches of the conditional the same type.
        const bool decoded = storeSearch ? SearchBookModel::fromJson(parse(json), &error).has_value()
                                         : SearchModel::fromJson(parse(json), &error).has_value();
        QVERIFY(!decoded);
        QVERIFY2(error.startsWith(where), qPrintable(error));
    }

    void storeQuickSearch()
    {
        // Every field has a value of its own, prices and cover sizes above all, so a field read
        // from the wrong key would show up in the checks. The two author lists at the end are
        // present but empty, and must survive the round trip.
        const QByteArray json = R"({"current_page": 2, "last_page": 2, "path": "https:\/\/h\/api\/search", "data": [
          {"preview": "p", "page_index": 0, "data": {
            "title": "کتاب", "price": 120000, "ebook_price": -1, "rent_3_price": 1000, "rent_6_price": 2000,
            "rent_12_price": 3000, "print_price": 5000, "print_book": true, "isbn": "978", "year": 1402,
            "nobat_chap": 3, "pages_count": 200, "token": "abc", "deleted_at": null, "publisher_title": "نشر",
            "rent_1_week_price": 100, "available_e_book": true, "dir": false, "edition": 2,
            "front_cover": {"thumbnail": "t", "medium": "m", "medium_rounded": "mr", "large": "l",
                            "medium_trans": "mt", "medium_zoom_fit": "mz"},
            "back_cover": {"medium": "bm"},
            "authors": [{"id": 1, "title": "نویسنده"}], "writer_authors": [], "translator_authors": []}}]})";
        QString error;
        auto page = SearchBookModel::fromJson(parse(json), &error);
        QVERIFY2(page, qPrintable(error));
        // Current page and last page are both 2, which makes this the last one.
        QVERIFY(page->pagination().isLastPage());
        const DataModel &book = *page->data().at(0).data();
        // The -1 is passed on unchanged, so code that shows or sums prices has to deal with it.
        QCOMPARE(book.ebookPrice, -1);
        QCOMPARE(book.frontCover->mediumRounded, QStringLiteral("mr"));
        QCOMPARE(book.backCover->medium, QStringLiteral("bm"));
        QCOMPARE(book.authors->at(0).title, QStringLiteral("نویسنده"));
        // The key is present with null, and this reads as an invalid QVariant, the usual form of
        // no value.
        QVERIFY(!book.deletedAt.isValid());
        auto again = SearchBookModel::fromJson(page->toJson(), &error);
        QVERIFY2(again, qPrintable(error));
        // Unlike the in-book page, a second decode is equal here, as store entries are compared by
        // their values. Equal pages must also give equal hashes.
        QCOMPARE(*again, *page);
        QCOMPARE(qHash(*again), qHash(*page));
    }

    // Expected values are laid out as alpha, red, green, blue, from the highest byte down. Six
    // digits have no alpha and get ff, so ffcc00 becomes 0xffffcc00, with or without the hash
    // sign. With eight digits the first two are the alpha: #80ffcc00 gives 0x80ffcc00. For invalid
    // texts the number is a filler that is not compared.
    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("six digits") << "ffcc00" << true << 0xffffcc00u;
        QTest::newRow("hash six digits") << "#4ea1e4" << true << 0xff4ea1e4u;
        QTest::newRow("hash eight digits") << "#80ffcc00" << true << 0x80ffcc00u;
        QTest::newRow("upper case") << "#FF00AA" << true << 0xffff00aau;
        QTest::newRow("not hex") << "#zzzzzz" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("too long") << "#123456789" << false << 0u;
    }

    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, argb);
        const auto c = ColorHelper::fromHex(text);
        QCOMPARE(c.has_value(), valid);
        // The colour is read only when one is expected, since taking the value of an empty
        // optional is undefined. The check before it has already returned from the slot if the two
        // disagree.
        if (valid)
            QCOMPARE(*c, argb);
    }

    void writingColours()
    {
        // toHex() writes eight digits with the alpha first, even for an opaque colour, so a
        // six-digit text does not come back in its short form.
        QCOMPARE(HexColor::toHex(0xff4ea1e4u), QStringLiteral("#ff4ea1e4"));
        // Leading zeros must be kept in each byte: 05, 00, 0a, 0b. Without padding the text would
        // be shorter, and its digits would be read as other channels.
        QCOMPARE(HexColor::toHex(0x05000a0bu), QStringLiteral("#05000a0b"));
        // toRgbHex() drops the alpha, here 59, so the transparency is lost and reading the text
        // back gives an opaque colour.
        QCOMPARE(HexColor::toRgbHex(0x594ea1e5u), QStringLiteral("#4ea1e5"));
        QCOMPARE(*ColorHelper::fromHex(HexColor::toHex(0x80ffcc00u)), 0x80ffcc00u);
        // The argument may be a text, a number or nothing. Text follows the same rule as above and
        // becomes opaque, a number is taken as finished ARGB and returned unchanged, and an
        // invalid QVariant gives the default 0x594ea1e5, which is partly transparent.
        QCOMPARE(HexColor::fromHexCustome(QStringLiteral("#4ea1e4")), 0xff4ea1e4u);
        QCOMPARE(HexColor::fromHexCustome(QVariant(0x11223344u)), 0x11223344u);
        QCOMPARE(HexColor::fromHexCustome(QVariant()), 0x594ea1e5u);
    }
};

// The colours are plain 32-bit numbers here and not GUI objects, so an application without a GUI
// is enough to run these tests.
QTEST_GUILESS_MAIN(TestSearchRecords)
#include "tst_searchrecords.moc"
