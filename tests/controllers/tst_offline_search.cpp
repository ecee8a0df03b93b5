// Search inside a stored book without the service: the reader's search tab looks in the book's own
// stored words while offline, with the same results and marks as the service's.
#include "tst_reader_support.h"

#include "core/search/SearchText.h"
#include "features/library/LibraryController.h"
#include "features/reader/search/LocalBookSearch.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/search/ReaderSearch.h"
#include "records/LibraryBookModel.h"
#include "storage/CollectionFiles.h"
#include "storage/RecordStore.h"
#include "storage/SearchIndexCollection.h"

#include <QDir>
#include <QFileInfo>

using namespace pagora;
using pagora::reader::ReaderController;

// Each test follows one path: init() puts a fresh record store in place, openOffline() opens the
// book and then drops the connection, search() runs a query, and the small readers below turn
// results and marks into plain lists and sets. The two counters on the search object tell which
// route a query took: requestsSent() for the service, localSearches() for the stored words. A test
// that expects an offline answer therefore checks that requestsSent() is still 0.
class TestOfflineSearch : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;
    std::unique_ptr<QTemporaryDir> storeDir;
    storage::RecordStore *records = nullptr;

    // The first demo book, opened and laid out on its first page, then the connection gone.
    ReaderController *openOffline()
    {
        // Opening and laying out happen while still connected, and the connection is dropped only
        // once page 0 has its words. Tests read lines and marks from that page straight away, so
        // returning earlier would hand them an empty layout. A nullptr means the book did not get
        // that far in time, so callers verify the pointer first.
        ReaderController *reader = f.openBook(f.library.first());
        if (!f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0); }))
            return nullptr;
        reader::ReaderAccount::instance()->setConnected(false);
        return reader;
    }

    // Types the query and lets the debounce and the search run.
    bool search(ReaderController *reader, const QString &query)
    {
        // The counter is read before typing, so a rise after the debounce shows that this query
        // started a search. True means "nothing left to wait for", not "something was found": a
        // query that starts no local search also returns true, and only a search still running
        // after 20 seconds gives false.
        const int before = reader->search()->localSearches();
        reader->setSearchText(query);
        f.timers->advance(reader::ReaderSearch::kDebounceMs);
        if (reader->search()->localSearches() == before)
            return true; // nothing to search for
        return f.waitFor([reader] { return !reader->search()->isSearching(); }, 20000);
    }

    // Page indexes count from 0 and keep the order of the results, so comparing two of these lists
    // compares the order of the hits as well as the pages.
    static QList<int> pagesFound(ReaderController *reader)
    {
        QList<int> pages;
        for (const QVariant &entry : reader->search()->searchResults())
            pages.append(entry.toMap().value(QStringLiteral("page_index")).toInt());
        return pages;
    }

    // Reads the marks from the laid-out words, not from the results, so it shows what the page
    // would draw. The ids are the same ones that linesByPage() gives for its words, which lets a
    // test look up a word it picked from a line.
    static QSet<int> markedIds(ReaderController *reader, int page)
    {
        QSet<int> ids;
        for (const QVariant &w : reader->layout()->wordsByPage(page)) {
            const QVariantMap word = w.toMap();
            if (word.value(QStringLiteral("highlighted")).toBool())
                ids.insert(word.value(QStringLiteral("id")).toInt());
        }
        return ids;
    }

    // A search that times out gives the list {-1}. No page has that index, so a following
    // contains(0) or contains(1) fails instead of the timeout passing for a search without hits.
    QList<int> pagesFor(ReaderController *reader, const QString &query)
    {
        if (!search(reader, query))
            return {QList<int>{-1}};
        return pagesFound(reader);
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }

    void init()
    {
        f.beginTest();
        // A store of the test's own, known to the registry too, so the library's removal of a
        // book's stored data reaches the same files as the reader.
        storeDir = std::make_unique<QTemporaryDir>();
        // Nothing in this class deletes the store: it is handed to the registry and to ReaderStore
        // below, and cleanup() only lets go of the pointer. The codecs are registered before the
        // store is opened on the directory.
        records = new storage::RecordStore;
        records->registerDefaultCodecs();
        records->open(storeDir->path());
        shell::ServiceRegistry::instance()->put(records);
        reader::ReaderStore::instance()->setRecordStore(records);
    }

    void cleanup()
    {
        // The account is a shared instance and openOffline() leaves it disconnected, so the
        // connection is restored here, where it also happens after a failed test. The directory
        // goes last, after endTest(), so the files are not pulled away while the fixture is still
        // closing the book.
        reader::ReaderAccount::instance()->setConnected(true);
        f.endTest();
        records = nullptr;
        storeDir.reset();
    }

    void phraseAcrossALineBreakIsFoundAndMarked()
    {
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        // The last word of a line and the first of the next line in reading order.
        const QVariantList lines = reader->layout()->linesByPage(0);
        QString last;
        QString first;
        int lastId = 0;
        int firstId = 0;
        // Takes the first neighbouring pair of lines whose meeting words both keep some text after
        // normalizing; a word that normalizes to nothing would add nothing to the phrase. With
        // three lines, i runs over 0 and 1 only, so lines.at(i + 1) stays in range, and a page
        // with one line or none leaves first empty for the check below.
        for (int i = 0; i + 1 < lines.size() && first.isEmpty(); ++i) {
            const QVariantList a = lines.at(i).toMap().value(QStringLiteral("words")).toList();
            const QVariantList b = lines.at(i + 1).toMap().value(QStringLiteral("words")).toList();
            if (a.isEmpty() || b.isEmpty())
                continue;
            const QVariantMap wa = a.last().toMap();
            const QVariantMap wb = b.first().toMap();
            const QString sa = wa.value(QStringLiteral("str")).toString();
            const QString sb = wb.value(QStringLiteral("str")).toString();
            if (core::SearchText::normalize(sa).isEmpty() || core::SearchText::normalize(sb).isEmpty())
                continue;
            last = sa;
            first = sb;
            lastId = wa.value(QStringLiteral("id")).toInt();
            firstId = wb.value(QStringLiteral("id")).toInt();
        }
        QVERIFY2(!first.isEmpty(), "page 0 has two lines");

        QVERIFY(search(reader, last + QLatin1Char(' ') + first));
        QCOMPARE(reader->search()->requestsSent(), 0);
        QCOMPARE(reader->search()->localSearches(), 1);
        QVERIFY(reader->search()->hasSearchResults());
        QVERIFY(pagesFound(reader).contains(0));
        // The paged results are keyed by the page index written as text, so page 0 is found under
        // "0".
        const QVariantMap entry = reader->search()->searchPagedData().value(QStringLiteral("0")).toMap();
        QVERIFY(entry.value(QStringLiteral("preview")).toString().contains(QStringLiteral("<em>")));
        // Both words are marked on the page, as a service hit would be.
        const QSet<int> marked = markedIds(reader, 0);
        QVERIFY2(marked.contains(lastId) && marked.contains(firstId), qPrintable(last + QLatin1Char(' ') + first));
    }

    void arabicLettersFindPersianOnes()
    {
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        // "کتاب" stands on the second page of the demo book.
        const QList<int> persian = pagesFor(reader, QStringLiteral("کتاب"));
        // Checked before the comparison below, as two empty lists would be equal too. The second
        // query differs only in its first letter, Arabic kaf (U+0643) in place of Persian keheh
        // (U+06A9).
        QVERIFY(persian.contains(1));
        const QList<int> arabic = pagesFor(reader, QStringLiteral("كتاب"));
        QCOMPARE(arabic, persian);
        QCOMPARE(reader->search()->requestsSent(), 0);
    }

    void wordWithAndWithoutItsZeroWidthNonJoiner()
    {
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        // The first spelling has U+200C between its two parts, the second runs the letters
        // together. Both must give the same pages in the same order.
        const QList<int> joined = pagesFor(reader, QStringLiteral("دانش\u200cگستر"));
        QVERIFY(joined.contains(0));
        QCOMPARE(pagesFor(reader, QStringLiteral("دانشگستر")), joined);
    }

    void persianAndLatinDigitsFindTheSame()
    {
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        const QList<int> persian = pagesFor(reader, QStringLiteral("۱۴۰۱"));
        QVERIFY(persian.contains(0));
        QCOMPARE(pagesFor(reader, QStringLiteral("1401")), persian);
    }

    void emptyOrBlankQuerySendsNothingAndShowsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("a tab and a non-breaking space") << QStringLiteral("\t\u00a0");
        QTest::newRow("a zero-width non-joiner") << QStringLiteral("\u200c");
        QTest::newRow("emptied") << QString();
    }

    void emptyOrBlankQuerySendsNothingAndShowsNothing()
    {
        QFETCH(QString, query);
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        // A real search comes first so that there are results to take away; without it, the empty
        // lists checked below would prove nothing.
        QVERIFY(search(reader, QStringLiteral("کتاب")));
        QVERIFY(!reader->search()->searchResults().isEmpty());

        // Typed directly and not through search(), which would return as soon as it saw no new
        // local search. Pumping events for a while gives an unwanted request or search the chance
        // to show up in the counters. The 1 expected from localSearches() is the search made
        // above.
        reader->setSearchText(query);
        f.timers->advance(reader::ReaderSearch::kDebounceMs);
        f.pump(200);
        QCOMPARE(reader->search()->requestsSent(), 0);
        QCOMPARE(reader->search()->localSearches(), 1);
        QVERIFY(reader->search()->searchResults().isEmpty());
        QVERIFY(!reader->search()->requestedSearch());
        QVERIFY(!reader->search()->isSearching());
        QVERIFY(markedIds(reader, 0).isEmpty());
    }

    void onlineTheServiceIsAsked()
    {
        ReaderController *reader = f.openBook(f.library.first());
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0); }));
        QVERIFY(!reader->search()->searchesLocally());
        reader->setSearchText(QStringLiteral("کتاب"));
        f.timers->advance(reader::ReaderSearch::kDebounceMs);
        // The counters are compared right after the debounce, before the answer is in: choosing
        // the route does not depend on what the service replies. The wait at the end keeps the
        // request from running on into the next test.
        QCOMPARE(reader->search()->requestsSent(), 1);
        QCOMPARE(reader->search()->localSearches(), 0);
        QVERIFY(f.waitFor([reader] { return !reader->search()->isSearching(); }, 20000));
    }

    void indexIsBuiltOnceAndGoesWithTheBooksStoredData()
    {
        const QString token = test::ReaderFixture::bookToken(f.library.first());
        const QString collection = storage::SearchIndexCollection::name(token);
        ReaderController *reader = openOffline();
        QVERIFY(reader);
        QVERIFY(search(reader, QStringLiteral("کتاب")));
        QCOMPARE(reader->search()->localSearch()->builds(), 1);
        // A finished search does not mean the index is already stored, so this waits until the
        // collection has keys before looking for its file.
        QVERIFY(f.settle([&] { return !reader::ReaderStore::instance()->keys(collection).result().isEmpty(); }));
        const QString file = QDir(storeDir->path()).filePath(storage::CollectionFiles::fileName(collection));
        QVERIFY(QFileInfo::exists(file));

        // A second opening loads the stored index instead of building it again.
        f.closeBook();
        // openOffline() expects to start connected. The reopened book has its own count of builds,
        // so 0 together with a hit on page 1 means the words came from the stored index.
        reader::ReaderAccount::instance()->setConnected(true);
        reader = openOffline();
        QVERIFY(reader);
        QVERIFY(search(reader, QStringLiteral("کتاب")));
        QVERIFY(pagesFound(reader).contains(1));
        QCOMPARE(reader->search()->localSearch()->builds(), 0);
        f.closeBook();

        // Removing the book's stored data from the library removes its index too.
        auto *library = shell::ServiceRegistry::instance()->put(new library::LibraryController);
        const std::optional<records::LibraryBookModel> book = records::LibraryBookModel::fromJson(f.library.first());
        QVERIFY(book);
        // The book is closed by now, so the reader no longer has it open when its stored data is
        // removed.
        QFuture<void> removed = library->removeAllBookStoredData(*book);
        QVERIFY(f.settle([&] { return removed.isFinished(); }));
        // Looked at on disk: asking the store for its keys would open the collection afresh.
        QVERIFY(!QFileInfo::exists(file));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestOfflineSearch)
#include "tst_offline_search.moc"
