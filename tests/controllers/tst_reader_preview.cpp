// The 20-page preview of a book, against pagora-store in virtual time: what it opens, what it
// keeps (nothing), how the scroll position turns its pages, and a preview that cannot be had.
#include "tst_reader_support.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;
using pagora::reader::ReaderStore;

// Each test opens a preview directly from route arguments, not through the fixture's openBook,
// which is used here only for the bought book.
class TestReaderPreview : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    // Goes through a route's steps by hand: the arguments are set before the initialisation that
    // reads them, and the reader is registered before it runs. It returns without waiting for the
    // book, so callers wait with ready() or on the state.
    ReaderController *openPreview(const QVariantMap &bookArgument)
    {
        auto *reader = new ReaderController();
        reader->setRouteArguments({{QStringLiteral("isPreview"), true}, {QStringLiteral("book"), bookArgument}});
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        return reader;
    }

    // Waits for the layout of page 0 as well as for success. A preview that cannot be had also
    // ends in success but has no page, so its test must wait on the state alone.
    bool ready(ReaderController *reader)
    {
        return f.waitFor([reader] {
            return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0);
        });
    }

    // Without an answer in time it returns a list with one made-up key, and a comparison with an
    // empty list then fails. Asking the unfinished future for its result would block the test
    // instead.
    QStringList storedKeys(const QString &collection)
    {
        QFuture<QStringList> keys = ReaderStore::instance()->keys(collection);
        f.settle([&keys] { return keys.isFinished(); });
        return keys.isFinished() ? keys.result() : QStringList{QStringLiteral("<no answer>")};
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // Qt Test runs the function below once for each row. The flag chooses the shape in which the
    // same book is handed over.
    void previewOpensTwentyPagesWithJpegImages_data()
    {
        QTest::addColumn<bool>("storeRecord");
        QTest::newRow("library entry") << false;
        QTest::newRow("store book record") << true;
    }

    void previewOpensTwentyPagesWithJpegImages()
    {
        QFETCH(bool, storeRecord);
        const QJsonObject entry = f.library.first();
        const QString token = f.bookToken(entry);
        // The book has to be longer than the sample, or a count of 20 could not show that it was
        // cut.
        QVERIFY(reader::ReaderAccount::pagesCount(entry) > 20);
        // A library entry carries the book's record under the key book. Passing that inner object
        // alone must lead to the same token.
        const QJsonObject argument = storeRecord ? entry.value(QStringLiteral("book")).toObject() : entry;
        ReaderController *reader = openPreview(argument.toVariantMap());
        QVERIFY(ready(reader));

        QVERIFY(reader->isPreview());
        QCOMPARE(reader->bookToken(), token);
        QCOMPARE(reader->pagesCount(), 20);
        // The index -1 stands for no library book being selected, here and in the account. The
        // book itself is held apart as the account's preview book.
        QCOMPARE(reader->opening()->selectedBookIndex(), -1);
        QCOMPARE(reader::ReaderAccount::instance()->currentBookIndex(), -1);
        QVERIFY(reader::ReaderAccount::instance()->previewFlag());
        QCOMPARE(reader::ReaderAccount::bookToken(reader::ReaderAccount::instance()->previewBook()), token);
        QCOMPARE(reader->currentEbook()->pages.size(), 20);
        QCOMPARE(reader->opening()->currentPage(), 0);

        // One controller per page of the sample, each on the page's JPEG image; none beyond it.
        const QList<PaperController *> papers = reader->opening()->paperControllers();
        QCOMPARE(papers.size(), 20);
        for (int i = 0; i < papers.size(); ++i) {
            QCOMPARE(papers.at(i)->page(), i);
            QCOMPARE(reader->getPaperController(i), papers.at(i));
            // Every page of the sample has its image path from the start, unlike in a bought book,
            // where the path of page 2 stays empty while page 0 is open.
            QVERIFY2(papers.at(i)->imagePath().endsWith(QLatin1String(".jpg")), qPrintable(papers.at(i)->imagePath()));
        }
        QCOMPARE(reader->getPaperController(20), nullptr);

        // The current page is laid out from the sample; its image is left to the view.
        PaperController *first = papers.first();
        QCOMPARE(first->dataStatus(), QStringLiteral("done"));
        QCOMPARE(first->imageStatus(), QStringLiteral("done"));
        QVERIFY(!first->paragraphs().isEmpty());
        QVERIFY(first->imageBytes().isEmpty());

        // The next page is prepared a second later, the one after it is not.
        QVERIFY(f.waitFor([papers] { return papers.at(1)->dataStatus() == QLatin1String("done"); }));
        QVERIFY(!papers.at(1)->paragraphs().isEmpty());
        // One and a half seconds more is longer than page 1 needed to begin, so page 2 would have
        // started by now if it were going to.
        f.pump(1500);
        QCOMPARE(papers.at(2)->dataStatus(), QStringLiteral("initial"));
    }

    void previewKeepsNothingAndTheBoughtBookOpensWhole()
    {
        const QJsonObject entry = f.library.first();
        const QString token = f.bookToken(entry);
        ReaderController *reader = openPreview(entry.toVariantMap());
        QVERIFY(ready(reader));
        // A mark made in the preview lives only while it is open.
        const QVariantList words = reader->layout()->wordsByPage(0);
        // The highlight runs from word 0 to word 2, so the page needs at least three words.
        QVERIFY(words.size() >= 3);
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(0).toMap(), words.at(2).toMap());
        // The mark is listed at once, before any event has been processed.
        QCOMPARE(reader->annotations()->allAnnotations().size(), 1);
        // Turning the page and pumping two seconds gives each kind of delayed saving its chance
        // before the stored keys are looked at.
        reader->onPageChanged(1);
        QVERIFY(f.waitFor([reader] { return reader->layout()->isLaidOut(1); }));
        QVERIFY(f.settle([reader] { return reader->annotations()->pendingRequests() == 0; }));
        f.pump(2000);
        f.closeBook();

        // Keys in this collection end with the book's token, so this finds whatever was kept for
        // the book, of whichever kind.
        for (const QString &key : storedKeys(ReaderStore::ebooksCollection()))
            QVERIFY2(!key.endsWith(token), qPrintable(key));
        QCOMPARE(storedKeys(ReaderStore::imagesCollection(token)), QStringList());

        // Bought: the whole book comes from the service, not the sample.
        ReaderController *book = f.openBook(entry);
        QVERIFY(f.waitFor([book] { return book->opening()->state() == QLatin1String("success"); }));
        QVERIFY(!book->isPreview());
        QCOMPARE(book->pagesCount(), reader::ReaderAccount::pagesCount(entry));
        QCOMPARE(book->currentEbook()->pages.size(), reader::ReaderAccount::pagesCount(entry));
        QVERIFY(f.settle([book] { return book->annotations()->pendingRequests() == 0; }));
        // Goes through the bought book's marks for a temporary token, which would point to a mark
        // that never got one from the service, such as the one made in the preview.
        for (const QVariant &a : book->annotations()->allAnnotations())
            QVERIFY(!core::TemporaryToken::looksTemporary(a.toMap().value(QStringLiteral("token")).toString()));
        QVERIFY(!reader::ReaderAccount::instance()->previewFlag());
    }

    void scrollPositionTurnsToTheMiddlePage()
    {
        const QJsonObject entry = f.library.first();
        ReaderController *reader = openPreview(entry.toVariantMap());
        QVERIFY(ready(reader));
        // The page is worked out from the scroll position and this height, so it is set before the
        // first scroll.
        reader->view()->setDeviceHeight(700);
        QCOMPARE(reader->getDeviceheight(), 700.0);
        // Created after the opening is over, so only turns made by the scrolling below are
        // counted.
        QSignalSpy turned(reader->opening(), &reader::ReaderOpening::currentPageChanged);

        reader->opening()->onPreviewScroll(3 * 700);
        QCOMPARE(reader->opening()->currentPage(), 3);
        // Further positions on the same page before it has loaded turn nothing.
        reader->opening()->onPreviewScroll(3 * 700 + 10);
        QCOMPARE(turned.size(), 1);
        f.pump(300);
        QCOMPARE(turned.size(), 1);
        // Less than half a page further: still page 3, no second turn.
        reader->opening()->onPreviewScroll(3 * 700 + 300);
        QCOMPARE(turned.size(), 1);
        reader->opening()->onPreviewScroll(3 * 700 + 360);
        QCOMPARE(reader->opening()->currentPage(), 4);
        // Lets page 4 begin to load before it is left again, since the last wait of this test
        // needs its layout.
        f.pump(300);
        // Beyond the sample: nothing to turn to.
        reader->opening()->onPreviewScroll(25 * 700);
        QCOMPARE(reader->opening()->currentPage(), 4);
        reader->opening()->onPreviewScroll(0);
        QCOMPARE(reader->opening()->currentPage(), 0);
        QVERIFY(f.waitFor([reader] { return reader->layout()->isLaidOut(4); }));

        // Turning pages of a sample records no last page.
        auto last = ReaderStore::instance()->lastPage(reader->bookToken());
        QVERIFY(f.settle([&last] { return last.isFinished(); }));
        // The answer is empty and not 0: no record was written at all, so a later purchase does
        // not open at a place reached in the sample.
        QVERIFY(!last.result().has_value());
    }

    void previewThatCannotBeHadOpensNothing()
    {
        ReaderController *reader = openPreview({{QStringLiteral("id"), 1}, {QStringLiteral("token"), QStringLiteral("no-such-book")}});
        // The opening ends in success even though there is no book, so the state alone does not
        // say that there are pages. Code that follows it has to expect no controllers and a null
        // book.
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }));
        QVERIFY(reader->isPreview());
        // The count of 20 comes without a book, so it must not be used as proof that a page can be
        // fetched.
        QCOMPARE(reader->pagesCount(), 20);
        QVERIFY(reader->opening()->paperControllers().isEmpty());
        QCOMPARE(reader->getPaperController(0), nullptr);
        QVERIFY(!reader->currentEbook());
        f.pump(2000);
        // No key may be stored here at all, not even one for the unknown token.
        QCOMPARE(storedKeys(ReaderStore::ebooksCollection()), QStringList());
    }

    void bookmarkInAPreviewOnlyAsksToBuy()
    {
        ReaderController *reader = openPreview(f.library.first().toVariantMap());
        QVERIFY(ready(reader));
        // The spy is attached before the call because the message is sent during it; the count is
        // checked without running the event loop.
        QSignalSpy message(reader->search(), &reader::ReaderSearch::previewMessage);
        reader->setBookmark(0, true);
        QCOMPARE(message.size(), 1);
        QCOMPARE(message.first().first().toString(),
                 QStringLiteral("برای استفاده از امکانات کتابخوان پاگورا لطفا خریداری نمایید"));
        // The refusal must leave no trace in three places: the list of bookmarks, the page's own
        // flag and the marks of the book.
        QVERIFY(reader->search()->bookmarks().isEmpty());
        QVERIFY(!reader->getPaperController(0)->bookmarked());
        QVERIFY(reader->annotations()->allAnnotations().isEmpty());
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderPreview)
#include "tst_reader_preview.moc"
