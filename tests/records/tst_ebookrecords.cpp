// Decoding of the e-book document and its parts: strict types, required lists, identity of the
// mutable records.
#include "records/EbookModel.h"
#include "records/RecordKeys.h"

#include <QJsonDocument>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

using namespace pagora::records;

namespace {
// Broken test JSON stops the program through qFatal. Without that, it would become an empty
// object, and a test expecting a decode failure could pass for the wrong reason, because a book
// without pages is refused anyway.
QJsonObject parse(const char *json)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(json), &e);
    if (e.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(e.errorString()));
    return d.object();
}

// The two pages are opposites: the first has nearly every part, the second only an index, for the
// tests of absent values. The contents list gives its page once as a number and once as text, the
// sizes are integers where doubles are read, and the second element has no words.
const char *kBook = R"({
  "toc": [{"page": 7, "title": "Intro"}, {"page": "12", "title": "Two"}],
  "pages_count": 2, "version": "v2", "dir": "rtl", "token": "abc", "status": "ok",
  "pages": [
    {"token": "p0", "index": 0,
     "image": {"webp": "a.webp", "jpeg": "a.jpg"},
     "info": {"width": 600, "height": 800, "margin": [1, 2.5, 3, 4]},
     "elements_v2": [
        {"words": [{"id": 1, "str": "سلام", "boundary": [0.9, 0.1, 0.8, 0.12], "dir": "rtl"}],
         "boundary": [0.1, 0.1, 0.9, 0.2], "dir": "rtl", "type": "paragraph"},
        {"boundary": [0.1, 0.3, 0.9, 0.4], "dir": "rtl", "type": "figure"}],
     "paragraphs": [{"x": 1}]},
    {"index": 1}
  ]})";
} // namespace

// Most slots decode the same sample book and look at one aspect of it. Books, pages and words are
// held through shared pointers, so tests on them must tell the same object from an equal copy,
// while contents entries, page sizes and elements are compared by value. One slot changes the
// global thread pool and has to put it back for those that follow.
class TestEbookRecords : public QObject
{
    Q_OBJECT
private slots:
    void decodesWholeDocument()
    {
        QString error;
        EbookModelPtr book = EbookModel::fromJson(parse(kBook), &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->pages_count, 2);
        QCOMPARE(book->token, QStringLiteral("abc"));
        QCOMPARE(book->pages.size(), 2);
        const EbookPageModelPtr p0 = book->pages.at(0);
        QCOMPARE(p0->index, 0);
        QVERIFY(p0->image);
        QCOMPARE(p0->image->webp(), QStringLiteral("a.webp"));
        // The sample image has no secondary address, and that shows as an empty value, not as a
        // failure.
        QVERIFY(!p0->image->webpSec());
        QCOMPARE(p0->elements_v2.size(), 2);
        QVERIFY(p0->elements_v2.at(0).hasWords());
        QVERIFY(!p0->elements_v2.at(1).hasWords());
        // words() gives an empty list for an element without words, so callers can loop over it
        // directly; hasWords() is there to tell the two kinds apart.
        QCOMPARE(p0->elements_v2.at(1).words().size(), 0);
        QCOMPARE(p0->elements_v2.at(0).words().at(0)->str, QStringLiteral("سلام"));
        QCOMPARE(p0->paragraphs.toList().size(), 1);
    }

    // Freeing a whole book takes tens of milliseconds: when the GUI thread lets go of the last
    // hold, the pool frees it, and it is freed.
    void aBookLetGoOnTheMainThreadIsFreedOnThePool()
    {
        // The global pool is shared by the whole process, so its thread count is saved before it
        // is cut to one.
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore busy;
        // The semaphore starts at zero, so this job blocks the pool's only thread until release().
        // Whatever is queued after it has to wait, which makes the moment of freeing predictable.
        pool->start([&busy] { busy.acquire(); });

        EbookModelPtr book = EbookModel::fromJson(parse(kBook));
        QVERIFY(book);
        // A weak pointer does not keep the page alive. Once the book is gone it expires, so it
        // shows from outside whether the book's parts have been freed.
        const std::weak_ptr<EbookPageModel> page = book->pages.at(0);
        // This drops the last hold on the book. The freeing should now be queued behind the
        // blocked job, so the page must still exist on the next line; had it been freed on this
        // thread, the page would already be gone.
        book.reset();
        QVERIFY2(!page.expired(), "freed on the main thread");

        // The order matters: release() lets the worker finish the blocking job and go on to the
        // queued freeing, and waitForDone() returns only when both are over. Checking for expiry
        // any earlier would be a race.
        busy.release();
        pool->waitForDone();
        // The thread count goes back before the last check because a failing QVERIFY2 returns from
        // the slot at once, which would leave later tests with a pool of one thread.
        pool->setMaxThreadCount(threads);
        QVERIFY2(page.expired(), "never freed");
    }

    void integerSizesReadAsDoubles()
    {
        EbookModelPtr book = EbookModel::fromJson(parse(kBook));
        QVERIFY(book);
        // Width and height are written as 600 and 800 in the JSON, and the margin mixes 1 with
        // 2.5. All of them must come out as doubles, because JSON has one number type and a whole
        // value may arrive without a fraction.
        const EbookInfoModel info = *book->pages.at(0)->info;
        QCOMPARE(*info.width(), 600.0);
        QCOMPARE(*info.height(), 800.0);
        QCOMPARE(info.margin(), (QList<double>{1.0, 2.5, 3.0, 4.0}));
    }

    void tocPageIsText()
    {
        EbookModelPtr book = EbookModel::fromJson(parse(kBook));
        QVERIFY(book && book->toc);
        // A page given as the number 7 is turned into the text "7", and one given as text is kept.
        // Writing it back gives the text form, so the JSON of a decoded book can differ from what
        // was received.
        QCOMPARE(book->toc->at(0).page(), QStringLiteral("7"));
        QCOMPARE(book->toc->at(1).page(), QStringLiteral("12"));
        QCOMPARE(book->toc->at(0).toJson().value("page").toString(), QStringLiteral("7"));
    }

    void absentElementsGiveEmptyList()
    {
        EbookModelPtr book = EbookModel::fromJson(parse(kBook));
        QVERIFY(book);
        // This page came with an index only. Each kind of field has its own form of absence: an
        // empty list for elements, an empty value for image, info and token, and an invalid
        // QVariant for the paragraphs.
        const EbookPageModelPtr p1 = book->pages.at(1);
        QVERIFY(p1->elements_v2.isEmpty());
        QVERIFY(!p1->image);
        QVERIFY(!p1->info);
        QVERIFY(!p1->paragraphs.isValid());
        QVERIFY(!p1->token);
    }

    void absentRequiredScalarStaysEmpty()
    {
        // Of the top-level keys, pages is the one that has to be there, and it may be an empty
        // list. Callers must check the page count, version and contents list before use.
        EbookModelPtr book = EbookModel::fromJson(parse(R"({"pages": []})"));
        QVERIFY(book);
        QVERIFY(!book->pages_count);
        QVERIFY(!book->version);
        QVERIFY(!book->toc);
    }

    // The where column is the path to the bad value, with list positions counted from zero:
    // pages[0].elements_v2[0].words[0].str is the text of the first word of the first element on
    // the first page. Each level of the decoder must add its own part to the path.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("where");
        QTest::newRow("pages missing") << QByteArray(R"({"pages_count": 1})") << "pages";
        QTest::newRow("pages null") << QByteArray(R"({"pages": null})") << "pages";
        QTest::newRow("pages is object") << QByteArray(R"({"pages": {}})") << "pages";
        QTest::newRow("pages_count text") << QByteArray(R"({"pages": [], "pages_count": "2"})") << "pages_count";
        QTest::newRow("pages_count fraction") << QByteArray(R"({"pages": [], "pages_count": 2.5})") << "pages_count";
        QTest::newRow("version number") << QByteArray(R"({"pages": [], "version": 2})") << "version";
        QTest::newRow("toc is object") << QByteArray(R"({"pages": [], "toc": {}})") << "toc";
        QTest::newRow("toc title number") << QByteArray(R"({"pages": [], "toc": [{"title": 3}]})") << "toc[0].title";
        QTest::newRow("page not object") << QByteArray(R"({"pages": [3]})") << "pages[0]";
        QTest::newRow("index text") << QByteArray(R"({"pages": [{"index": "0"}]})") << "pages[0].index";
        QTest::newRow("image is text") << QByteArray(R"({"pages": [{"image": "x"}]})") << "pages[0].image";
        QTest::newRow("webp number") << QByteArray(R"({"pages": [{"image": {"webp": 1}}]})") << "pages[0].image.webp";
        // Info as a whole may be absent, as on the sample's second page, but once it is there it
        // must have a margin.
        QTest::newRow("margin missing") << QByteArray(R"({"pages": [{"info": {"width": 1}}]})") << "pages[0].info.margin";
        // The empty margin is there on purpose: without it this row would have two faults, and the
        // reported path would depend on which is looked at first.
        QTest::newRow("width text") << QByteArray(R"({"pages": [{"info": {"width": "1", "margin": []}}]})")
                                    << "pages[0].info.width";
        QTest::newRow("margin item text") << QByteArray(R"({"pages": [{"info": {"margin": ["1"]}}]})")
                                          << "pages[0].info.margin[0]";
        QTest::newRow("elements is object") << QByteArray(R"({"pages": [{"elements_v2": {}}]})")
                                            << "pages[0].elements_v2";
        QTest::newRow("element boundary missing") << QByteArray(R"({"pages": [{"elements_v2": [{"dir": "rtl"}]}]})")
                                                  << "pages[0].elements_v2[0].boundary";
        // The element has a boundary, if an empty one, so the word's is the only one left to
        // complain about. The rows after this give both for the same reason.
        QTest::newRow("word boundary missing")
            << QByteArray(R"({"pages": [{"elements_v2": [{"boundary": [], "words": [{"str": "a"}]}]}]})")
            << "pages[0].elements_v2[0].words[0].boundary";
        QTest::newRow("word str number")
            << QByteArray(R"({"pages": [{"elements_v2": [{"boundary": [], "words": [{"str": 1, "boundary": []}]}]}]})")
            << "pages[0].elements_v2[0].words[0].str";
        // The text "true" is not accepted for a boolean here; the field has to be a JSON boolean.
        QTest::newRow("word selected text")
            << QByteArray(
                   R"({"pages": [{"elements_v2": [{"boundary": [], "words": [{"selected": "true", "boundary": []}]}]}]})")
            << "pages[0].elements_v2[0].words[0].selected";
        QTest::newRow("word width text")
            << QByteArray(R"({"pages": [{"elements_v2": [{"boundary": [], "words": [{"width": "3", "boundary": []}]}]}]})")
            << "pages[0].elements_v2[0].words[0].width";
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, where);
        QString error;
        EbookModelPtr book = EbookModel::fromJson(parse(json.constData()), &error);
        QVERIFY(!book);
        QVERIFY2(error.startsWith(where), qPrintable(error));
    }

    void mutableRecordsCompareByIdentity()
    {
        // Decoding the same JSON twice gives two separate words. The pointers therefore differ,
        // and sameFields() is the way to ask whether the contents match.
        const QJsonObject word = parse(R"({"str": "a", "boundary": [0, 0, 1, 1]})");
        WordModelPtr a = WordModel::fromJson(word);
        WordModelPtr b = WordModel::fromJson(word);
        QVERIFY(a && b);
        QVERIFY(a != b);
        QVERIFY(a->sameFields(*b));
        // Elements are immutable but hold shared words: same words → equal, copies → not.
        const EbookElementV2Model e1({{a}}, {0, 0, 1, 1}, QStringLiteral("rtl"), std::nullopt);
        // e1 and e2 hold the very same word a, so they are equal and must hash alike. e3 holds b,
        // whose fields are the same but which is another object, so it is not equal.
        const EbookElementV2Model e2({{a}}, {0, 0, 1, 1}, QStringLiteral("rtl"), std::nullopt);
        const EbookElementV2Model e3({{b}}, {0, 0, 1, 1}, QStringLiteral("rtl"), std::nullopt);
        QCOMPARE(e1, e2);
        QCOMPARE(qHash(e1), qHash(e2));
        QVERIFY(!(e1 == e3));
        // A layout write through one holder is seen by every holder.
        e1.words().at(0)->line = 3;
        QCOMPARE(e2.words().at(0)->line, 3);
    }

    void roundTrip()
    {
        EbookModelPtr book = EbookModel::fromJson(parse(kBook));
        QVERIFY(book);
        QString error;
        EbookModelPtr again = EbookModel::fromJson(book->toJson(), &error);
        QVERIFY2(again, qPrintable(error));
        // The two books are separate objects, so their JSON is compared instead of the pointers.
        // The contents list and the page info have value equality and can be compared directly.
        QCOMPARE(again->toJson(), book->toJson());
        QCOMPARE(*again->toc, *book->toc);
        QCOMPARE(*again->pages.at(0)->info, *book->pages.at(0)->info);
    }

    void keys()
    {
        // These texts are spelled out in full so that a change of format is noticed: an entry
        // stored under one spelling is not found under another. The forms are not uniform: the
        // image collection has no dash before the token, and the image key begins with the token.
        QCOMPARE(RecordKeys::imageCollection("abc"), QStringLiteral("ebook-imagesabc"));
        QCOMPARE(RecordKeys::imageKey("abc", 5), QStringLiteral("abc-image-5"));
        QCOMPARE(RecordKeys::ebookKey("abc"), QStringLiteral("ebook-abc"));
        QCOMPARE(RecordKeys::lastPageKey("abc"), QStringLiteral("last-page-abc"));
        QCOMPARE(RecordKeys::downloadInfoKey("abc"), QStringLiteral("book-download-info-abc"));
        QCOMPARE(RecordKeys::allAnnotationsKey("abc"), QStringLiteral("allAnnotations-abc"));
    }
};

// QCoreApplication is created in main(), and the slots run on that same thread. It is the main
// thread that the pool test lets go of its book on.
QTEST_GUILESS_MAIN(TestEbookRecords)
#include "tst_ebookrecords.moc"
