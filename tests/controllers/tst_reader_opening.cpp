/*
 * Opens the first library book through a fixture connected to the pagora-store service and checks
 * what the reader shows, fetches, stores and reports. A typical test opens the book, waits for the
 * opening to reach success, then follows single pages through their own controllers, whose image
 * and words finish separately. Delays are passed by pumping the fixture, while answers from the
 * store are awaited as futures before the next step relies on them. The stores, the event list and
 * the service are reached through shared instances, so tests put back or clear what they change
 * there. Several tests open the book twice, the first time only to get it stored.
 */
#include "tst_reader_support.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderEvents.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderView.h"
#include "shell/AnalyticsService.h"
#include "storage/CollectionFiles.h"
#include "storage/RecordDatabase.h"
#include "storage/RecordStore.h"
#include "storage/ValueReader.h"
#include "storage/ValueTag.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace pagora;
using pagora::reader::PaperController;
using pagora::reader::ReaderController;

class TestReaderOpening : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;

    QJsonObject firstBook() const { return f.library.first(); }

    // Gives the first field of the page at `position` in a stored e-book record another kind of
    // the same shape (null and false, text and bytes).
    static bool damageFirstFieldOfPage(QByteArray &bytes, int position)
    {
        // Walks the encoded record with the store's own reader, so the byte to change is found by
        // structure and not by a fixed offset. Each failed step returns false before anything is
        // written, which leaves the bytes as they were.
        storage::CodecRegistry registry;
        storage::CodecRegistry::addDefaults(registry);
        storage::ValueReader in(bytes, registry, 1);
        int typeId = 0;
        int fields = 0;
        if (!in.enterRecord(typeId, fields))
            return false;
        // Fields come as a number followed by a value. The value of an unwanted field has to be
        // skipped, or the next read would start inside it. The pages are the list under field 6.
        for (int i = 0; i < fields; ++i) {
            int number = 0;
            qsizetype count = 0;
            if (!in.readFieldNumber(number))
                return false;
            if (number != 6) {
                in.skipValue();
                continue;
            }
            // The position counts from zero, so position 6 needs a list of at least seven pages.
            if (!in.enterList(count) || count <= position)
                return false;
            for (int p = 0; p < position; ++p)
                in.skipValue();
            // This reuses the outer variables and so overwrites the loop's bound. That does no
            // harm, because every path from here on returns.
            if (!in.enterRecord(typeId, fields) || !in.readFieldNumber(number))
                return false;
            // Once the field number is read, the reader stands on the tag byte of that field's
            // value. The reference points into the caller's array, and the reader is not used
            // again after the write.
            char &tag = bytes[in.position()];
            using storage::ValueTag;
            // Only one byte changes, so the length and the place of everything behind it stay the
            // same. A first field of any other kind gives false, so a test cannot go on with a
            // record that was left undamaged.
            if (tag == char(ValueTag::Null))
                tag = char(ValueTag::False);
            else if (tag == char(ValueTag::Text))
                tag = char(ValueTag::Bytes);
            else
                return false;
            return true;
        }
        return false;
    }

    // Success means that the opening is over, not that a page is complete: image and words may
    // still be under way, so tests that need them wait for the page's own statuses afterwards.
    bool landed(ReaderController *reader)
    {
        return f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); });
    }

private slots:
    // Qt Test runs this once before all tests and skips them if it fails, so a missing service
    // shows up as one failure with this text. The two functions below run around each test.
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void firstOpeningLandsOnPageZero()
    {
        ReaderController *reader = f.openBook(firstBook());
        QVERIFY(landed(reader));
        QCOMPARE(reader->opening()->currentPage(), 0);
        QCOMPARE(reader->opening()->startPage(), 0);
        // Page 2 has to exist for the check further down that it was left alone.
        QVERIFY(reader->opening()->pagesCount() > 2);
        PaperController *page0 = reader->getPaperController(0);
        QVERIFY(page0);
        // The image and the words arrive independently and in either order, so both statuses are
        // awaited before process() and the contents are read.
        QVERIFY(f.waitFor([page0] {
            return page0->imageStatus() == QLatin1String("done") && page0->dataStatus() == QLatin1String("done");
        }));
        QCOMPARE(page0->process(), 100);
        QVERIFY(!page0->imageBytes().isEmpty());
        QVERIFY(!page0->paragraphs().isEmpty());
        // One page on each side is prepared, never more.
        QVERIFY(f.waitFor([reader] { return reader->getPaperController(1)->imageStatus() == QLatin1String("done"); }));
        QVERIFY(reader->getPaperController(2)->imagePath().isEmpty());
        // Each page is laid out once per opening.
        const int runs = reader->layout()->runs();
        // Asks for page 0 again although it is laid out already. The callback would mark the test
        // failed if it ran, and the unchanged run count also catches a layout that finished
        // without calling back. The pump gives a second layout time to show itself.
        reader->runHeavyShit(0, reader->opening()->pageModel(0), [](records::EbookPageModelPtr) { QFAIL("no second layout"); });
        f.pump(200);
        QCOMPARE(reader->layout()->runs(), runs);
    }

    void lastPagePreparesOnlyThePreviousOne()
    {
        const QJsonObject book = firstBook();
        const int pages = reader::ReaderAccount::pagesCount(book);
        // With four pages the last is 3, the prepared neighbour is 2 and the untouched one is 1.
        // Fewer pages would leave no such page apart from page 0.
        QVERIFY(pages > 3);
        // The opening takes its start page from this record, so the write has to be finished
        // before the book is opened.
        auto put = reader::ReaderStore::instance()->putLastPage(f.bookToken(book), pages - 1);
        QVERIFY(f.settle([&] { return put.isFinished(); }));
        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        QCOMPARE(reader->opening()->currentPage(), pages - 1);
        // The stacked page list starts at the last page read.
        QCOMPARE(reader->view()->scrollOffset(), reader->getDeviceheight() * (pages - 1));
        QVERIFY(f.waitFor([&] { return reader->getPaperController(pages - 2)->imageStatus() == QLatin1String("done"); }));
        // Waits well past the moment the neighbour was ready, so that a preparation of one page
        // more would have had time to begin. Without the pause the empty path would prove little.
        f.pump(1500);
        QVERIFY(reader->getPaperController(pages - 3)->imagePath().isEmpty());
        // The index one past the last page gives a null controller, so callers have to check the
        // result at the end of the book.
        QCOMPARE(reader->getPaperController(pages), nullptr);
    }

    void fourFailuresEndFailed()
    {
        // Every page image breaks off halfway: every attempt is a transport error.
        QVERIFY(f.store->cutBody(QStringLiteral("^/books/.*/images/")));
        ReaderController *reader = f.openBook(firstBook());
        // Only image addresses match the fault. The book itself still arrives, so the opening
        // succeeds and the failure stays with the page.
        QVERIFY(landed(reader));
        PaperController *page0 = reader->getPaperController(0);
        // The explicit limit leaves room for all four attempts. A failed page shows -1 as its
        // process and not the 100 of a finished one, and the retry count stands at 4 once the page
        // has given up.
        QVERIFY(f.waitFor([page0] { return page0->imageStatus() == QLatin1String("failed"); }, 10000));
        QCOMPARE(page0->process(), -1);
        QCOMPARE(page0->retries(), 4);
        // The fault is set in the service and not in the reader, so it is lifted here for the
        // tests that follow.
        QVERIFY(f.store->clearFaults());
    }

    void offlineFailsAfterOneAttempt()
    {
        const QJsonObject book = firstBook();
        // The first opening runs online just to get the book stored. Without it the second one,
        // made offline, would have no book to open and no page to watch.
        ReaderController *first = f.openBook(book);
        QVERIFY(landed(first));
        f.closeBook();
        // The e-book is stored now, the images of pages other than 0 and 1 are not.
        reader::ReaderAccount::instance()->setConnected(false);
        // Page 5 is neither page 0 nor its neighbour, so the first opening did not fetch its image
        // and the offline reader has to ask the network for it.
        auto put = reader::ReaderStore::instance()->putLastPage(f.bookToken(book), 5);
        QVERIFY(f.settle([&] { return put.isFinished(); }));
        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        PaperController *page5 = reader->getPaperController(5);
        QVERIFY(f.waitFor([page5] { return page5->imageStatus() == QLatin1String("failed"); }));
        QCOMPARE(page5->process(), -1);
        QCOMPARE(page5->retries(), 1);
        // The count must still be 1 after two more seconds: offline, the failure is final and no
        // further attempt is waiting on a timer. Compare fourFailuresEndFailed, where the count
        // goes up to 4.
        f.pump(2000);
        QCOMPARE(page5->retries(), 1);
    }

    void turningWithin100msDoesNotStartThePage()
    {
        ReaderController *reader = f.openBook(firstBook());
        // Stop as soon as the controllers exist: the landing on page 0 is waiting its 100 ms.
        QVERIFY(f.waitFor([reader] { return reader->getPaperController(0) != nullptr; }));
        PaperController *page0 = reader->getPaperController(0);
        // The turn comes before any time is pumped, so page 0 is left while its 100 ms wait is
        // still running.
        reader->onPageChanged(1);
        // Half a second is well past the 100 ms, so page 1 has started and page 0 would have too
        // if its wait had not been dropped. Page 0 is now a neighbour of the current page, and
        // neighbours are prepared as well, so a longer pump could fill its path for that reason.
        f.pump(500);
        QVERIFY(page0->imagePath().isEmpty());
        QCOMPARE(page0->imageStatus(), QStringLiteral("initial"));
        QVERIFY(!reader->getPaperController(1)->imagePath().isEmpty());
    }

    void aStoredBookShowsItsFirstPageWhileTheRestIsDecoded()
    {
        const QJsonObject book = firstBook();
        ReaderController *first = f.openBook(book);
        QVERIFY(landed(first));
        QVERIFY(f.waitFor([first] { return first->getPaperController(0)->dataStatus() == QLatin1String("done"); }));
        // Taken before the book is closed, to be compared with what the second opening shows while
        // most of the book is held back.
        const qsizetype contents = first->opening()->toc().size();
        QVERIFY(contents > 0);
        f.closeBook();
        // From now on the service has no page's words to give: they can only come from the
        // stored book.
        QVERIFY(f.store->forceStatus(QStringLiteral("^/api/e-books/.*/pages/"), 500));
        // The store waits for this future before it goes on to the remaining pages. The promise
        // has to be started before it can be finished, and finish() below opens the gate. Should
        // the test return early, the promise's destructor ends the future, so the store is not
        // left waiting.
        QPromise<void> gate;
        gate.start();
        reader::ReaderStore::instance()->holdRemainingPages(gate.future());

        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        PaperController *page0 = reader->getPaperController(0);
        QVERIFY(f.waitFor([page0] {
            return page0->imageStatus() == QLatin1String("done") && page0->dataStatus() == QLatin1String("done");
        }));
        QVERIFY(!page0->paragraphs().isEmpty());
        // The table of contents is complete although the gate is shut, while page 5 has no model
        // yet. So page 0 and the contents do not depend on the pages that are held back.
        QCOMPARE(reader->opening()->toc().size(), contents);
        QVERIFY(!reader->opening()->pageModel(5));

        // A page whose words are still being decoded waits for them.
        reader->onPageChanged(5);
        PaperController *page5 = reader->getPaperController(5);
        // The pump gives page 5 ample time to finish wrongly, with empty words or through the
        // service, which now answers 500 for single pages. It has to stay unfinished until the
        // gate opens.
        f.pump(1500);
        QVERIFY(page5->paragraphs().isEmpty());
        QVERIFY(page5->dataStatus() != QLatin1String("done"));

        gate.finish();
        QVERIFY(f.waitFor([page5] { return page5->dataStatus() == QLatin1String("done"); }));
        QVERIFY(!page5->paragraphs().isEmpty());
        QVERIFY(reader->opening()->pageModel(5));
        // Once the whole book is decoded, the opening hands out the very page object the book
        // holds, not a second copy made for the quick first page.
        QCOMPARE(reader->opening()->pageModel(0), reader->currentEbook()->pages.at(0));
        QVERIFY(f.store->clearFaults());
    }

    // The pages replace the loading view once the book's marks are in: a mark is never missing
    // from the first page shown, nor a press on it made before they came.
    void thePagesShowWithTheirMarks()
    {
        QVERIFY(f.store->slowBody(QStringLiteral("^/api/e-books/[^/]+/annotations$"), 300));
        ReaderController *reader = f.openBook(firstBook());
        // Both listeners have to be in place before the pages are shown. The value -1 below means
        // not shown yet, which keeps it apart from 0, shown before any marks had come.
        QSignalSpy marks(reader->annotations(), &reader::ReaderAnnotations::annotationsLoaded);
        int marksAtShow = -1;
        connect(reader->opening(), &reader::ReaderOpening::stateChanged, this, [&] {
            if (reader->opening()->state() == QLatin1String("success"))
                marksAtShow = int(marks.count());
        });
        // The clock stands still (only what is due now runs): nothing is shown by a timeout.
        QVERIFY(f.settle([&] {
            f.timers->advance(0);
            return marksAtShow >= 0;
        }));
        // Exactly one load of marks came before the pages, although its answer was slowed by 300.
        // Pages shown first would give 0.
        QCOMPARE(marksAtShow, 1);
        QVERIFY(f.store->clearFaults());
    }

    void aStoredBookWithADamagedLaterPageIsFetchedAgain()
    {
        const QJsonObject book = firstBook();
        const QString token = f.bookToken(book);
        ReaderController *first = f.openBook(book);
        QVERIFY(landed(first));
        QVERIFY(f.waitFor([first] { return first->getPaperController(0)->dataStatus() == QLatin1String("done"); }));
        f.closeBook();
        // The store has to let go of the book's collections before the database file is opened
        // directly below. The write must also reach the record the next opening will read, not one
        // still held by the store.
        auto closed = reader::ReaderStore::instance()->close(token);
        QVERIFY(f.settle([&] { return closed.isFinished(); }));
        // Page 6's first field changes kind in place: the record keeps its shape, only that
        // page no longer decodes.
        {
            // The inner block ends the life of this second database before the reader opens the
            // same file again.
            storage::RecordDatabase db;
            const QString path = f.dataDir->path() + QStringLiteral("/") + storage::CollectionFiles::fileName(QStringLiteral("ebooks"));
            QVERIFY(db.open(path, storage::RecordDatabase::Durability::Full));
            std::optional<QByteArray> bytes = db.get(reader::ReaderStore::ebookKey(token));
            QVERIFY(bytes);
            QVERIFY(damageFirstFieldOfPage(*bytes, 6));
            QVERIFY(db.put(reader::ReaderStore::ebookKey(token), *bytes));
        }
        // Has to be set before the message appears. Qt Test also fails the test if the expected
        // message does not come, so this line proves that the damage was noticed and not just
        // passed over.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("fetched again"));

        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        QVERIFY(f.waitFor([reader] { return reader->getPaperController(0)->dataStatus() == QLatin1String("done"); }));
        // The book comes again from the service and every page is there.
        QVERIFY(f.waitFor([reader] { return reader->opening()->pageModel(6) != nullptr; }));
        // Turning to the page that was damaged shows that its new words can be laid out, not
        // merely that a model for it exists.
        reader->onPageChanged(6);
        PaperController *page6 = reader->getPaperController(6);
        QVERIFY(f.waitFor([page6] { return page6->dataStatus() == QLatin1String("done"); }));
        QVERIFY(!page6->paragraphs().isEmpty());
        // ... and stored in place of the damaged record.
        auto stored = reader::ReaderStore::instance()->ebook(token);
        // Reads the record back through the store, so it has to decode as a whole. The page counts
        // are then compared, which would catch a stored book that is shorter than the one on
        // screen.
        QVERIFY(f.settle([&] { return stored.isFinished(); }));
        QVERIFY(stored.result());
        QCOMPARE(stored.result()->pages.size(), reader->currentEbook()->pages.size());
    }

    void storedPagesAreListedOnceAndReachOneAtTheEnd()
    {
        const QJsonObject book = firstBook();
        const QString token = f.bookToken(book);
        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        const int pages = reader->opening()->pagesCount();
        // Each call reads the record afresh, so a loop that calls it sees writes made in between.
        // The result may be empty as long as nothing has been recorded for the book.
        auto readInfo = [&] {
            auto future = reader::ReaderStore::instance()->downloadInfo(token);
            f.settle([&] { return future.isFinished(); });
            return future.result();
        };
        for (int page = 0; page < pages; ++page) {
            reader->onPageChanged(page);
            PaperController *paper = reader->getPaperController(page);
            QVERIFY(f.waitFor([paper] { return paper->process() == 100 && paper->dataStatus() == QLatin1String("done"); }));
            // The bookkeeping runs a second after the image is ready; asking twice lists it once.
            f.pump(1100);
            // By now the page's own bookkeeping has run. This second request for the same page is
            // made on purpose, to provoke a double entry.
            reader->setPageDataInCacheOnlyIf(token, page, paper);
            f.pump(50);
            QVERIFY(f.settle([&] {
                const auto info = readInfo();
                return info && info->dones.contains(page);
            }));
            const auto info = readInfo();
            // A set drops repeats, so a list of 0, 1, 1 would give 2 against 3 and fail.
            QSet<int> unique(info->dones.cbegin(), info->dones.cend());
            QCOMPARE(unique.size(), info->dones.size());
            // The comparison uses the number of listed pages and not the loop's page, because a
            // prepared neighbour can be listed before the loop gets to it. Progress may reach 1.0
            // only when no page is left out.
            if (info->dones.size() < pages)
                QVERIFY(info->downloadProgress < 1.0);
        }
        const auto info = readInfo();
        QCOMPARE(info->dones.size(), pages);
        QCOMPARE(info->downloadProgress, 1.0);
        // The reader's own count follows the record once the last write has answered.
        QVERIFY(f.settle([&] { return reader->opening()->storedFraction() == 1.0; }));
    }

    // A page whose image could not be written is never named in the stored-page record, however
    // ready it looks on screen.
    void failedImageWriteIsNeverCountedAsStored()
    {
        const QJsonObject book = firstBook();
        const QString token = f.bookToken(book);
        auto *store = reader::ReaderStore::instance();
        const QString images = reader::ReaderStore::imagesCollection(token);
        // The value does not matter: the write just makes the collection's file exist, so that
        // there is something to take the write permission from.
        auto made = store->records()->collection(images).put(QStringLiteral("x"), 1);
        QVERIFY(f.settle([&made] { return made.isFinished(); }) && made.result());
        // Closed before the permission changes, since a file that is already open for writing
        // would stay writable. The reader then has to open it again and meets the read-only file.
        auto closed = store->records()->closeCollection(images);
        QVERIFY(f.settle([&closed] { return closed.isFinished(); }));
        const QString file = f.dataDir->filePath(storage::CollectionFiles::fileName(images));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));

        ReaderController *reader = f.openBook(book);
        QVERIFY(landed(reader));
        PaperController *paper = reader->getPaperController(0);
        // The page still reaches 100 and done: showing it does not depend on the image having been
        // stored.
        QVERIFY(f.waitFor([paper] { return paper->process() == 100 && paper->dataStatus() == QLatin1String("done"); }));
        f.pump(1100);
        // Repeats the request by hand, so both ways into the bookkeeping have been tried on a page
        // that looks ready.
        reader->setPageDataInCacheOnlyIf(token, 0, paper);
        f.pump(50);
        auto barrier = store->downloadInfo(token);
        QVERIFY(f.settle([&barrier] { return barrier.isFinished(); }));
        const auto info = barrier.result();
        // Permission is given back before the checks, because a failing check returns at once and
        // would leave the file read-only for the cleanup.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!info || !info->dones.contains(0));
        QCOMPARE(reader->opening()->storedFraction(), 0.0);
    }

    void leavingRecordsTheReadingTime()
    {
        // The event list is shared by the whole program, so events of earlier tests have to go
        // before the first and last entries mean anything.
        reader::ReaderEvents::clearRecorded();
        ReaderController *reader = f.openBook(firstBook());
        QVERIFY(landed(reader));
        f.pump(3000);
        f.closeBook();
        const auto events = reader::ReaderEvents::recorded();
        QVERIFY(events.size() >= 2);
        QCOMPARE(events.first().first, QStringLiteral("reader_screen"));
        QCOMPARE(events.last().first, QStringLiteral("reader_screen_out"));
        QCOMPARE(events.last().second.value(QStringLiteral("bookToken")).toString(), f.bookToken(firstBook()));
        // The prefix leaves the last digit of the seconds open. Three seconds are pumped and the
        // landing adds a little, so any time below ten seconds passes.
        QVERIFY(events.last().second.value(QStringLiteral("time")).toString().startsWith(QStringLiteral("0:00:0")));
        // Closing the book also takes its page controllers out of the registry, where they are
        // kept under names such as page-0.
        QCOMPARE(shell::ServiceRegistry::instance()->find<PaperController>(QStringLiteral("page-0")), nullptr);
    }

    void closeEventIsSentOnceAndClosesTheCollections()
    {
        reader::ReaderEvents::clearRecorded();
        const QString token = f.bookToken(firstBook());
        ReaderController *reader = f.openBook(firstBook());
        QVERIFY(landed(reader));
        // Everything the opening starts (both pages' images, their bookkeeping) is over first, so
        // no later write reopens a collection behind the close.
        QVERIFY(f.waitFor([reader] {
            return reader->getPaperController(0)->imageStatus() == QLatin1String("done")
                && reader->getPaperController(1)->imageStatus() == QLatin1String("done");
        }));
        f.pump(2500);
        QVERIFY(f.settle([reader] {
            // The product is the number of stored pages, so this asks for pages 0 and 1. One page
            // gives about 1 and two give about 2; the limit of 1.5 between them leaves room for
            // rounding.
            return reader->annotations()->pendingRequests() == 0 && reader->annotations()->pendingWrites() == 0
                && reader->opening()->storedFraction() * reader->pagesCount() > 1.5;
        }));
        auto *store = reader::ReaderStore::instance();
        // Nothing may still be on its way to the store when the reader leaves: a page laid out on
        // the worker pool reads and writes the book's records when it lands, and would open the
        // collection again after the close. Two rounds, as a landing may start a read of its own.
        for (int round = 0; round < 2; ++round) {
            // The order matters: the worker threads finish first, then their results are delivered
            // to this thread, and only then is the store asked. Its answer shows that it has got
            // past what the landing sent before.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            auto barrier = store->lastPage(token);
            QVERIFY(f.settle([&barrier] { return barrier.isFinished(); }));
        }
        const QString images = reader::ReaderStore::imagesCollection(token);
        // Both collections have to be seen open first, otherwise the check after the close could
        // pass without anything having been closed.
        QVERIFY(f.settle([&] { return store->isCollectionOpen(QStringLiteral("ebooks")) && store->isCollectionOpen(images); }));

        reader->onReaderCloseEvent();
        auto leaves = [] {
            int n = 0;
            for (const auto &e : reader::ReaderEvents::recorded())
                n += e.first == QLatin1String("reader_screen_out") ? 1 : 0;
            return n;
        };
        // Checked without running the event loop in between, so the event has to be recorded
        // during the close call itself.
        QCOMPARE(leaves(), 1);
        const QVariantMap out = reader::ReaderEvents::recorded().constLast().second;
        QCOMPARE(out.value(QStringLiteral("bookToken")).toString(), token);
        QVERIFY(out.value(QStringLiteral("time")).toString().startsWith(QStringLiteral("0:00:0")));
        // The result is kept in a variable so that the failure text can name which of the two
        // collections stayed open.
        const bool closed = f.settle([&] { return !store->isCollectionOpen(QStringLiteral("ebooks")) && !store->isCollectionOpen(images); }, 3000);
        QVERIFY2(closed, qPrintable(QStringLiteral("ebooks open: %1, images open: %2").arg(store->isCollectionOpen(QStringLiteral("ebooks"))).arg(store->isCollectionOpen(images))));

        // Leaving the route afterwards neither sends it again nor leaves the pages behind.
        f.closeBook();
        QCOMPARE(leaves(), 1);
        QCOMPARE(shell::ServiceRegistry::instance()->find<PaperController>(QStringLiteral("page-0")), nullptr);
    }

    void quittingWhileReadingSendsTheCloseEvent()
    {
        reader::ReaderEvents::clearRecorded();
        QTemporaryDir logFolder;
        // A folder of its own makes sure that the log read below holds this test's events alone.
        shell::AnalyticsService::instance()->setFolder(logFolder.path());
        ReaderController *reader = f.openBook(firstBook());
        QVERIFY(landed(reader));
        // The signal is private to Qt and cannot be emitted from here, so it is raised by name
        // through the meta-object. Its direct receivers run at once, while the application itself
        // goes on running.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        const auto events = reader::ReaderEvents::recorded();
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.constLast().first, QStringLiteral("reader_screen_out"));
        QCOMPARE(events.constLast().second.value(QStringLiteral("bookToken")).toString(), f.bookToken(firstBook()));
        f.closeBook();
        // Closing the book after the quit signal must add nothing, as the reader has already
        // reported that it was left.
        QCOMPARE(reader::ReaderEvents::recorded().size(), events.size());

        // Both events reached the client's event log on disk.
        shell::AnalyticsService::instance()->flush().waitForFinished();
        QFile log(logFolder.filePath(QStringLiteral("events.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringList names;
        QString outBook;
        // The log holds one JSON object per line. The piece after the final line break is empty,
        // parses to an empty object and is skipped. The book token is overwritten on each line, so
        // it ends as that of the leaving event.
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.isEmpty())
                continue;
            names << event.value(QLatin1String("name")).toString();
            outBook = event.value(QLatin1String("parameters")).toObject().value(QLatin1String("bookToken")).toString();
        }
        QCOMPARE(names, (QStringList{QStringLiteral("reader_screen"), QStringLiteral("reader_screen_out")}));
        QCOMPARE(outBook, f.bookToken(firstBook()));
        // The service outlives this test, while the temporary folder is deleted when the function
        // returns.
        shell::AnalyticsService::instance()->setFolder(QString());
    }

    void sharesTheApplicationStore()
    {
        // Without a store of its own the reader takes the one the application registered.
        reader::ReaderStore::instance()->closeAll();
        QTemporaryDir folder;
        auto *application = new storage::RecordStore;
        application->registerDefaultCodecs();
        application->open(folder.path());
        // Registered before the reader's store is used again, because that next use is where it
        // looks for the application's store.
        shell::ServiceRegistry::instance()->put(application);
        auto put = reader::ReaderStore::instance()->putLastPage(QStringLiteral("abc"), 7);
        QVERIFY(f.settle([&put] { return put.isFinished(); }));
        QVERIFY(put.result());
        // Reads straight from the application's store under the reader's own collection and key.
        // The 7 can only be found there if both work on the same store.
        auto got = application->get(reader::ReaderStore::ebooksCollection(), reader::ReaderStore::lastPageKey(QStringLiteral("abc")));
        QVERIFY(f.settle([&got] { return got.isFinished(); }));
        QCOMPARE(got.result().toInt(), 7);
        // The temporary folder is removed at the end of this function, so the store must have no
        // work left in it by then.
        application->waitForIdle();
    }

    void deviceHeightFollowsTheWindow()
    {
        ReaderController *reader = f.openBook(firstBook());
        QCOMPARE(reader->getDeviceheight(), 900.0);
        reader->view()->setDeviceHeight(640);
        QCOMPARE(reader->getDeviceheight(), 640.0);
        // A window not laid out yet reports nothing usable.
        reader->view()->setDeviceHeight(0);
        // A height of 0 is ignored and the last usable one stays, so page offsets, which are
        // multiples of this height, do not collapse to zero.
        QCOMPARE(reader->getDeviceheight(), 640.0);
        // Lets the opening finish before the cleanup closes the book.
        QVERIFY(landed(reader));
    }
};

#include "support/QmlTestMain.h"
// Supplies the program's main function. The moc include has to follow because the Q_OBJECT class
// is declared in a .cpp and not in a header.
PAGORA_TEST_MAIN(TestReaderOpening)
#include "tst_reader_opening.moc"
