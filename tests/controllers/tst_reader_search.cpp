/*
 * Checks the reader's search from typed text through the delayed request to grouped results and
 * marked words, and the jump from a contents entry to its page. Each test opens the first library
 * book against the running store and steps a virtual clock, so the delay is measured exactly. Text
 * goes in through the controller, while request counts and results are read from its search object
 * and marks from the layout. The store and sign-in last for the whole run; the local data and
 * clock are renewed around each test.
 */
#include "tst_reader_support.h"

#include "features/reader/view/ReaderLayout.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderView.h"

using namespace pagora;
using pagora::reader::ReaderController;

class TestReaderSearch : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    // Waits for page 0 to be laid out, since the tests take their search word from it. Returns
    // null when the virtual time budget runs out, so callers check it first.
    ReaderController *open()
    {
        ReaderController *reader = f.openBook(f.library.first());
        if (!f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0); }))
            return nullptr;
        return reader;
    }

    // A word that is certainly in the book: the longest one of page 0.
    static QString wordOfPageZero(ReaderController *reader)
    {
        QString best;
        for (const QVariant &w : reader->layout()->wordsByPage(0)) {
            const QString s = w.toMap().value(QStringLiteral("str")).toString();
            // An empty string passes this test too, but the size comparison drops it. Among
            // equally long words the first wins.
            const bool letters = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetter(); });
            if (letters && s.size() > best.size())
                best = s;
        }
        return best;
    }

private slots:
    // Runs once; if it fails, Qt Test skips the tests.
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void typingWithinTheDebounceSendsOneRequest()
    {
        ReaderController *reader = open();
        QVERIFY(reader);
        const QString word = wordOfPageZero(reader);
        // Three letters make the one-letter, two-letter and full texts all different.
        QVERIFY(word.size() >= 3);
        reader->setSearchText(word.left(1));
        f.timers->advance(200);
        reader->setSearchText(word.left(2));
        f.timers->advance(200);
        reader->setSearchText(word);
        // The texts arrive at 0, 200 and 400 ms, so this reaches 999. A wait counted from the
        // first text would have ended at 600; no request yet shows that each change starts it
        // again, and the next millisecond sends it.
        f.timers->advance(599);
        QCOMPARE(reader->search()->requestsSent(), 0);
        f.timers->advance(1);
        QCOMPARE(reader->search()->requestsSent(), 1);
        QVERIFY(reader->search()->isSearching());
        QVERIFY(f.waitFor([reader] { return !reader->search()->isSearching(); }));
        // Virtual time moved on while waiting for the answer, and still no second request went
        // out.
        QCOMPARE(reader->search()->requestsSent(), 1);
        QVERIFY(reader->search()->hasSearchResults());
        QVERIFY(reader->search()->requestedSearch());

        // Grouped by page: one entry per page, keyed by its index, words in answer order.
        const QVariantMap paged = reader->search()->searchPagedData();
        QVERIFY(!paged.isEmpty());
        QSet<int> pages;
        for (const QVariant &entry : reader->search()->searchResults()) {
            const QVariantMap e = entry.toMap();
            const int page = e.value(QStringLiteral("page_index")).toInt();
            QVERIFY(!pages.contains(page));
            pages.insert(page);
            // Results are keyed by the page index as decimal text, so page 12 is under "12".
            QVERIFY(paged.contains(QString::number(page)));
            QVERIFY(!e.value(QStringLiteral("words")).toList().isEmpty());
            QVERIFY(e.value(QStringLiteral("preview")).toString().size() > 0);
        }
        // The current page is laid out, so its hits are matched and marked.
        if (paged.contains(QStringLiteral("0"))) {
            QVERIFY(!paged.value(QStringLiteral("0")).toMap().value(QStringLiteral("wordsX")).toList().isEmpty());
            bool marked = false;
            for (const QVariant &w : reader->layout()->wordsByPage(0))
                marked = marked || w.toMap().value(QStringLiteral("highlighted")).toBool();
            QVERIFY(marked);
        }
    }

    void emptyingTheBoxClearsAtOnceWithoutRequest()
    {
        ReaderController *reader = open();
        QVERIFY(reader);
        reader->setSearchText(wordOfPageZero(reader));
        f.timers->advance(600);
        QVERIFY(f.waitFor([reader] { return !reader->search()->isSearching(); }));
        // Taken after the first search has ended, so the later comparison counts only what
        // clearing the box sends.
        const int sent = reader->search()->requestsSent();
        reader->setSearchText(QString());
        // No time passes between clearing and these checks, so the results and marks must go
        // within the call itself.
        QVERIFY(reader->search()->searchPagedData().isEmpty());
        QVERIFY(!reader->search()->requestedSearch());
        for (const QVariant &w : reader->layout()->wordsByPage(0))
            QVERIFY(!w.toMap().value(QStringLiteral("highlighted")).toBool());
        // Longer than the 600 ms delay, so a request still waiting would have been sent by now.
        f.pump(700);
        QCOMPARE(reader->search()->requestsSent(), sent);
    }

    void failedRequestStopsTheSpinner()
    {
        // The book is opened before the address changes, because opening it needs the working
        // store.
        ReaderController *reader = open();
        QVERIFY(reader);
        // A search the service refuses (the path carries no known book).
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl() + QStringLiteral("/missing"));
        reader->setSearchText(QStringLiteral("abc"));
        f.timers->advance(600);
        QVERIFY(reader->search()->isSearching());
        // Virtual time stands still here, so the search has to end through the failed reply and
        // not through a timer.
        QVERIFY(f.settle([reader] { return !reader->search()->isSearching(); }));
        QVERIFY(!reader->search()->hasSearchResults());
        // The address is shared by the whole process and set only once in start(), so later tests
        // need it put back.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
    }

    void contentsEntryLeadsToItsPage()
    {
        ReaderController *reader = open();
        QVERIFY(reader);
        QSignalSpy jump(reader->view(), &reader::ReaderView::jumpToPage);
        reader->search()->goToTocPage(QStringLiteral("2"));
        QCOMPARE(jump.size(), 1);
        QCOMPARE(jump.first().first().toInt(), 2);
        QCOMPARE(reader->view()->toolbarPage(), 2);
        // Text that is not a number causes no jump, so the count stays at 1.
        reader->search()->goToTocPage(QStringLiteral("x"));
        QCOMPARE(jump.size(), 1);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestReaderSearch)
#include "tst_reader_search.moc"
