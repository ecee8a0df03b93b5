// The library tab's controller against a real pagora-store: the load sequence with its cache, the
// sizes, the buttons' rules, and storing whole books (archive, unpacking, batches, pause, resume,
// bad archives).

#include "tst_library_support.h"

#include "features/library/BookStorer.h"
#include "features/library/LibraryLayout.h"
#include "net/ServiceContext.h"
#include "shell/ShopState.h"

#include "storage/CollectionFiles.h"
#include "support/ZipWriter.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

using namespace pagora;
using library::LibraryController;
using State = library::LibraryController::LoadState;

namespace {

// Blocks until the GET has finished or 15 seconds have passed, then returns the body received so
// far. The token goes into the authorization header just as it is stored, with no scheme before
// it. The status is not reported, so the callers require more than 100 bytes before they use the
// result.
QByteArray fetchBytes(const QString &url, const QString &token)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("authorization", token.toUtf8());
    QNetworkReply *reply = manager.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    // A reply that has already finished will not emit the signal again; waiting for it would cost
    // the full 15 seconds.
    if (!reply->isFinished())
        done.wait(15000);
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
}

// A small real page image, different for every page.
QByteArray jpegPage(int page)
{
    QImage image(120, 170, QImage::Format_RGB32);
    // Steps the hue by 37 degrees a page and wraps at 360, so page 10 gets 370 % 360 = 10. As 37
    // and 360 share no factor, a hue comes back only after 360 pages.
    image.fill(QColor::fromHsv((page * 37) % 360, 80, 240));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Page numbers from 0 to count - 1, the form in which the stored pages are compared. A count of 0
// gives an empty list, and mid(1) on the result leaves page 0 out.
QList<int> range(int count)
{
    QList<int> all;
    for (int i = 0; i < count; ++i)
        all.append(i);
    return all;
}

// Bytes on disk under a folder, all files counted.
qint64 bytesUnder(const QString &folder)
{
    qint64 total = 0;
    // QDirIterator passes over hidden files unless asked for them, and a leftover under a hidden
    // name would then be missing from the total.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += it.nextFileInfo().size();
    return total;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each one, or each data row where a slot has a matching _data slot. Most tests follow one
// path: sign in, open the library, start storing a book, wait until it is idle, then compare the
// controller's state with the records and the files on disk.
class TestLibrary : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests. It holds the store process, the record store, the timers, the collected
    // toasts and the library now open, so a test that closes and reopens the library must take the
    // new pointer.
    test::LibraryFixture f;

    // Signs in before opening, so that the first load already has an account. A load that does not
    // complete gives null instead of a failed check, because QVERIFY returns without a value and
    // cannot be used in a function that returns a pointer; each caller verifies the result itself.
    LibraryController *signedInLibrary()
    {
        f.signIn();
        LibraryController *library = f.openLibrary();
        if (!f.loaded())
            return nullptr;
        return library;
    }

    // Reads the list of f.library, as pagesAt does, so both need an open library whose list has
    // loaded and a row inside that list.
    QString tokenAt(int row) const { return f.library->books()->books().at(row).bookToken(); }
    int pagesAt(int row) const { return int(f.library->books()->books().at(row).bookPagesCount()); }

private slots:
    // A failed check here makes Qt Test skip all the tests, since none of them can run without the
    // store process.
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    // One load has to show up in three places: the grid's model, the account's shared list and the
    // cached record that later offline starts read.
    void listsTheDemoBooksAndKeepsThemForOffline()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        QCOMPARE(library->loadState(), State::Success);
        QCOMPARE(library->books()->count(), 3);
        const QModelIndex first = library->books()->index(0);
        QVERIFY(!first.data(library::LibraryBookListModel::TitleRole).toString().isEmpty());
        QVERIFY(!first.data(library::LibraryBookListModel::AuthorsRole).toString().isEmpty());
        QVERIFY(!first.data(library::LibraryBookListModel::CoverRole).toString().isEmpty());
        // The shared list for the reader is the same.
        QCOMPARE(shell::ServiceRegistry::instance()->find<shell::AccountController>()->library().size(), 3);
        // Kept under the phone number + "-library" in "auth".
        QFuture<QVariant> cached = f.records->get(QStringLiteral("auth"), test::StoreProcess::demoPhone() + QStringLiteral("-library"));
        // result() blocks the thread until a value is there, so the future is first waited for
        // through the fixture, here and in the other tests that read records.
        QVERIFY(f.settle([&] { return cached.isFinished(); }));
        QCOMPARE(cached.result().toList().size(), 3);
    }

    void expiryChipCountsWholeDays()
    {
        // The service dates the rentals from its own clock: count from the same moment.
        f.timers->setNowMs(QDateTime::currentMSecsSinceEpoch());
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        auto *model = library->books();
        // Bought: no chip; a rental with four days and an hour left: 4; ended yesterday: −1.
        QCOMPARE(model->index(0).data(library::LibraryBookListModel::HasExpireRole).toBool(), false);
        // The spare hour absorbs a small difference between the moment set here and the moment the
        // service used, so the count cannot slip to 3.
        QCOMPARE(model->index(1).data(library::LibraryBookListModel::ExpireDaysRole).toInt(), 4);
        QCOMPARE(model->index(2).data(library::LibraryBookListModel::ExpireDaysRole).toInt(), -1);
    }

    // The rows pin down that part days are cut off towards zero on both sides: 5 ms ago is 0 days,
    // and a day and 5 ms ago is -1. Rounding down would give -1 and -2 instead.
    void daysUntil_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<int>("days");
        const qint64 day = 24LL * 3600 * 1000;
        QTest::newRow("an hour left") << qint64(3600 * 1000) << 0;
        QTest::newRow("a day and a bit") << day + 5 << 1;
        QTest::newRow("just ended") << qint64(-5) << 0;
        QTest::newRow("ended yesterday") << -day - 5 << -1;
        QTest::newRow("ended a week ago") << -7 * day << -7;
    }

    void daysUntil()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(int, days);
        // Any fixed moment will do, since only the offset from it matters; the result then does
        // not depend on when the test runs.
        const qint64 now = 1700000000000;
        QCOMPARE(library::LibraryBookListModel::daysUntil(now + offsetMs, now), days);
    }

    void authorsAreJoined()
    {
        const QVariantList authors{QVariantMap{{QStringLiteral("title"), QStringLiteral("الف")}},
                                   QVariantMap{{QStringLiteral("title"), QStringLiteral("ب")}}};
        // Titles keep the order of the list and are separated by a Latin comma and a space, also
        // between names in Arabic script. An empty list gives an empty string, not a separator.
        QCOMPARE(library::LibraryBookListModel::getAuthorsList(authors), QStringLiteral("الف, ب"));
        QCOMPARE(library::LibraryBookListModel::getAuthorsList(QVariantList()), QString());
    }

    void failedRequestWithCachedListEndsInSuccess()
    {
        // This first load succeeds and fills the cache. Without it the forced 500 below would
        // leave the reopened library nothing to show.
        QVERIFY(signedInLibrary());
        f.closeLibrary();
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/library"), 500));
        LibraryController *library = f.openLibrary();
        QVERIFY(f.loaded());
        QCOMPARE(library->loadState(), State::Success);
        QCOMPARE(library->books()->count(), 3);
    }

    void withoutPhoneNoCacheIsRead()
    {
        QVERIFY(signedInLibrary());
        f.closeLibrary();
        // The cache key is built from the phone number, so removing the number puts the list out
        // of reach although its record is still there. With the request failing as well, the load
        // ends in Empty and not in Success.
        f.records->remove(QStringLiteral("auth"), QStringLiteral("phone"));
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/library"), 500));
        LibraryController *library = f.openLibrary();
        QVERIFY(f.loaded());
        QCOMPARE(library->loadState(), State::Empty);
        QCOMPARE(library->books()->count(), 0);
    }

    void damagedCacheCountsAsNone()
    {
        f.signIn();
        // A string is put where the list belongs. Being offline rules out a request that would
        // replace it, so the state shows what the cached value alone leads to.
        f.records->put(QStringLiteral("auth"), test::StoreProcess::demoPhone() + QStringLiteral("-library"),
                       QStringLiteral("not a list"));
        f.setOnline(false);
        LibraryController *library = f.openLibrary();
        QVERIFY(f.loaded());
        QCOMPARE(library->loadState(), State::Empty);
    }

    void offlineStartShowsCachedListAndOpensAStoredBook()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        // The book is stored while there is a connection, and the library is then closed, so the
        // offline part starts with a new controller that knows only what was kept.
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
        f.closeLibrary();

        f.setOnline(false);
        library = f.openLibrary();
        QVERIFY(f.loaded());
        QCOMPARE(library->loadState(), State::Success);
        QCOMPARE(library->books()->count(), 3);
        // A loaded list does not yet mean that the progress of each book is known, so the figure
        // is waited for before the book is opened.
        QVERIFY(f.waitFor([&] { return f.dl(token).downloadProgress == 1.0; }));
        // A stored book opens from the grid; one not stored says why; the list asks for a connection.
        library->readBook(f.rowOf(token));
        QCOMPARE(f.currentRoute(), QStringLiteral("/Reader"));
        // The record sits one level deeper here, under book and then book again, than in
        // onlineReadOpensTheReaderWithTheRecord, where the token is directly under book.
        QCOMPARE(shell::Navigator::instance()->currentArguments().value(QStringLiteral("book")).toMap()
                     .value(QStringLiteral("book")).toMap().value(QStringLiteral("token")).toString(), token);
        shell::Navigator::instance()->pop();
        library->readBook(1);
        QVERIFY(f.toasts.last().startsWith(LibraryController::notStoredMessage()));
        f.timers->advance(3000);
        library->openFromList(f.rowOf(token));
        QVERIFY(f.toasts.last().startsWith(LibraryController::listNeedsConnectionMessage()));
        f.timers->advance(3000);
        library->downloadTapped(1);
        QVERIFY(f.toasts.last().startsWith(LibraryController::offlineMessage()));
    }

    void onlineReadOpensTheReaderWithTheRecord()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        // Row 2 is the rental that ended yesterday, as expiryChipCountsWholeDays shows. Opening it
        // from the list still leads to the reader.
        library->openFromList(2);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Reader"));
        const QVariantMap book = shell::Navigator::instance()->currentArguments().value(QStringLiteral("book")).toMap();
        QCOMPARE(book.value(QStringLiteral("token")).toString(), QStringLiteral("lib-demo-3"));
    }

    // The widths 550, 650 and 960 are the last of their step, and one more pixel starts the next.
    // A change from "up to and including" to "below" would therefore fail on these rows. Columns
    // and row height change at the same widths.
    void columnsAndRows_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("550") << 550.0 << 2 << 180;
        QTest::newRow("551") << 551.0 << 3 << 190;
        QTest::newRow("650") << 650.0 << 3 << 190;
        QTest::newRow("651") << 651.0 << 4 << 200;
        QTest::newRow("960") << 960.0 << 4 << 200;
        QTest::newRow("961") << 961.0 << 5 << 210;
        QTest::newRow("1201") << 1201.0 << 6 << 230;
        QTest::newRow("1401") << 1401.0 << 7 << 240;
    }

    void columnsAndRows()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(int, rowHeight);
        QCOMPARE(library::LibraryLayout::columnsFor(width), columns);
        QCOMPARE(library::LibraryLayout::rowHeightFor(width), rowHeight);
    }

    // With 3 columns, 12 books fill 4 rows and get half a row on top, 4.5. The 13th book opens a
    // fifth row, and the extra part shrinks to a tenth, 5.1. A single book still takes a whole row
    // plus the half, 1.5.
    void gridBoxGetsExtraPartOfARow_data()
    {
        QTest::addColumn<int>("books");
        QTest::addColumn<double>("rows");
        // 551 wide: 3 columns, a row is (551 − 20) / 3 / 0.7 high.
        QTest::newRow("12 books") << 12 << 4.5;
        QTest::newRow("13 books") << 13 << 5.1;
        QTest::newRow("1 book") << 1 << 1.5;
    }

    void gridBoxGetsExtraPartOfARow()
    {
        QFETCH(int, books);
        QFETCH(double, rows);
        // Works out to 177 / 0.7, about 252.86 high, so 12 books need about 1137.86. The
        // comparison allows for rounding because the layout may do the same sums in another order.
        const double row = (551.0 - 20) / 3 / 0.7;
        QVERIFY(qFuzzyCompare(library::LibraryLayout::gridBoxHeight(551, books), row * rows));
    }

    // ---- storing whole books

    void storesABookInBatchesAndCleansUp()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        // Set before storing starts, because the number of progress signals expected further down
        // is worked out from it.
        library->storer()->setBatchSize(4);
        const QString token = tokenAt(0);
        const int pages = pagesAt(0);
        QSignalSpy batches(library->storer(), &library::BookStorer::progressed);
        library->downloadTapped(0);
        // Looked at straight after the tap: the button has to change at once, before the download
        // has made any progress.
        QVERIFY(f.dl(token).isDownloading);
        QVERIFY(f.storedUntilIdle(token));
        // The image collection was closed: its log is folded into its file.
        const QString images = f.records->folder() + QLatin1Char('/')
            + storage::CollectionFiles::fileName(storage::StoredPages::imagesCollection(token));
        // The collection may close a little after the book turns idle. The file sizes below mean
        // something only once it has, so the closing is waited for.
        QVERIFY(f.waitFor([&] { return !f.records->isCollectionOpen(storage::StoredPages::imagesCollection(token)); }));
        // QFileInfo reports 0 for a file that does not exist, so a log that was removed passes as
        // well as an emptied one.
        QCOMPARE(QFileInfo(images + QStringLiteral("-wal")).size(), 0);
        QVERIFY(QFileInfo(images).size() > 1000);
        // Rounds up, as the last batch may be short: 10 pages in batches of 4 give 13 / 4 = 3
        // signals, for 4, 4 and 2 pages.
        QCOMPARE(batches.size(), (pages + 3) / 4);
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
        QVERIFY(!f.dl(token).isDownloading);
        QList<int> all;
        for (int i = 0; i < pages; ++i)
            all.append(i);
        QCOMPARE(f.pagesPresent(token), all);
        // The pages present and the pages recorded are compared separately, here and in later
        // tests, because the two must agree however the storing ended: complete, paused or broken
        // off.
        QCOMPARE(f.recordedPages(token), all);
        // The archive and page files are gone.
        QCOMPARE(f.documentFiles(), QStringList());
        QVERIFY(library->books()->index(0).data(library::LibraryBookListModel::IsStoredRole).toBool());
        // The e-book record is kept, so the book opens without a connection.
        QFuture<QVariant> ebook = f.records->get(QStringLiteral("ebooks"), QStringLiteral("ebook-") + token);
        // Real I/O only: the read may queue behind the e-book's own write, which is slow in a
        // sanitizer build.
        QVERIFY(f.settle([&] { return ebook.isFinished(); }));
        // The first read may have finished with nothing if it ran before the write. A finished
        // future never changes, so each round starts a new read until one finds the record.
        QVERIFY(f.waitFor([&] {
            QFuture<QVariant> again = f.records->get(QStringLiteral("ebooks"), QStringLiteral("ebook-") + token);
            f.settle([&] { return again.isFinished(); });
            return again.result().isValid();
        }));
    }

    void archiveOnDiskIsUnpackedWithoutDownloading()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(1);
        // Has to be fetched before the failure is forced below, since both concern the same
        // address of the service.
        const QByteArray zip = fetchBytes(f.store->baseUrl() + QStringLiteral("/api/zip/download?token=") + token,
                                          storage::SettingsStore::instance()->value(QStringLiteral("Token")).toString());
        QVERIFY(zip.size() > 100);
        // The archive is written under the very path the storer uses for this book; that is how it
        // finds the file and goes straight to unpacking.
        QFile file(library->storer()->archivePath(token));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zip);
        file.close();
        // Any download would fail now.
        QVERIFY(f.store->forceStatus(QStringLiteral("/api/zip/download"), 500));
        library->initDownload(library->books()->books().at(1));
        QVERIFY(f.storedUntilIdle(token));
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
        QCOMPARE(f.pagesPresent(token).size(), pagesAt(1));
    }

    // The pause comes while the archive is still arriving, so no page can have been stored yet.
    // What is left afterwards must be the state from before the tap.
    void pauseDuringTheArchiveDownloadCancelsIt()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        // Something stored before: the ring shows it again after the pause.
        QVERIFY(f.records->put(QStringLiteral("ebooks"), storage::StoredPages::recordKey(token),
                               QVariant::fromValue(records::BookDownloadInfo({}, pagesAt(0), 0.0))).isValid());
        // The slowed body leaves time for the second tap to fall inside the download; at full
        // speed it could be over before the pause.
        QVERIFY(f.store->slowBody(QStringLiteral("/api/zip/download"), 100, 2048));
        library->downloadTapped(0);
        // Progress above 0 proves that bytes have arrived, so the pause meets a running transfer
        // and not one still to be started.
        QVERIFY(f.settle([&] { return f.dl(token).apiDownloadProgress > 0; }));
        QVERIFY(f.dl(token).apiIsDownloading);
        library->downloadTapped(0); // pause
        // The second tap on the same row works as pause and resets these values at once. The
        // cancelled work itself may end later, which is why the files and pages are checked only
        // after the book is idle.
        QVERIFY(!f.dl(token).isDownloading);
        QVERIFY(!f.dl(token).apiIsDownloading);
        QCOMPARE(f.dl(token).apiDownloadProgress, 0.0);
        QVERIFY(f.storedUntilIdle(token));
        QCOMPARE(f.dl(token).downloadProgress, 0.0);
        QCOMPARE(f.pagesPresent(token), QList<int>());
        QCOMPARE(f.documentFiles(), QStringList());
        // A pause is the user's own choice and must not be reported like a failed download,
        // although it too cuts the transfer short.
        QVERIFY(f.toasts.isEmpty());
    }

    void pauseWhileMovingStopsAfterTheBatch()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        library->storer()->setBatchSize(3);
        const QString token = tokenAt(0);
        QSignalSpy batches(library->storer(), &library::BookStorer::progressed);
        library->initDownload(library->books()->books().at(0));
        // The first progress signal means that one batch is in the records, so the pause below
        // falls in the moving of pages and no longer in the download.
        QVERIFY(f.settle([&] { return batches.size() >= 1; }));
        library->pauseDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        // At most the batch that was under way landed after the pause.
        QVERIFY(batches.size() <= 2);
        const QList<int> stored = f.pagesPresent(token);
        // A batch is stored whole or not at all, so two signals mean exactly 6 pages. The equation
        // counts on a book long enough that its shorter last batch is not reached here.
        QCOMPARE(stored.size(), batches.size() * 3);
        QCOMPARE(f.recordedPages(token), stored);
        QCOMPARE(f.dl(token).downloadProgress, double(stored.size()) / pagesAt(0));
        QCOMPARE(f.documentFiles(), QStringList());

        // Resuming writes only the pages that are missing.
        QSignalSpy more(library->storer(), &library::BookStorer::progressed);
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
        // Rounds the missing pages up to batches of 3. For a book of 10 pages with 3 stored, (10 -
        // 3 + 2) / 3 = 3 signals; going through all 10 again would give 4.
        QCOMPARE(more.size(), (pagesAt(0) - int(stored.size()) + 2) / 3);
    }

    void pausingOneBookLeavesAnotherRunning()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString a = tokenAt(0);
        const QString b = tokenAt(1);
        // Both downloads are slowed so that they overlap. Otherwise the second book could be
        // finished before the first is paused, and the test would show nothing about the two
        // running together.
        QVERIFY(f.store->slowBody(QStringLiteral("/api/zip/download"), 20, 8192));
        library->initDownload(library->books()->books().at(0));
        library->initDownload(library->books()->books().at(1));
        QVERIFY(f.settle([&] { return f.dl(a).apiDownloadProgress > 0 && f.dl(b).apiDownloadProgress > 0; }));
        library->pauseDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(a));
        // Checked once the first book has come to rest, so that its clean-up, too, is shown to
        // leave the other book's download alone.
        QVERIFY(f.dl(b).isDownloading);
        // Given a longer limit than the other waits because this archive still arrives at the
        // slowed pace.
        QVERIFY(f.storedUntilIdle(b, 60000));
        QCOMPARE(f.dl(b).downloadProgress, 1.0);
        QCOMPARE(f.dl(a).downloadProgress, 0.0);
    }

    void archiveOverItsCapIsRefused()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        // The limits must be in place before the download starts. Unlike a pause, going over them
        // tells the user why, but it likewise leaves no page, no progress and no file behind.
        library->storer()->setLimits({20000, 64LL << 20, 10000});
        const QString token = tokenAt(0);
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        QVERIFY(!f.toasts.isEmpty());
        QVERIFY(f.toasts.last().startsWith(storage::BookArchive::tooLargeMessage()));
        QCOMPARE(f.dl(token).downloadProgress, 0.0);
        QCOMPARE(f.pagesPresent(token), QList<int>());
        QCOMPARE(f.documentFiles(), QStringList());
    }

    // The archive the previous run fetched is on disk; storing the book reads it.
    void storeFromArchive(const QList<test::ZipEntry> &entries)
    {
        // Qt Test does not run this slot as a test of its own, since it takes an argument. A check
        // that fails in here returns only from this helper, so the calling test still goes on to
        // its own checks. It needs an open library and always uses the book in row 0.
        const QString token = tokenAt(0);
        QVERIFY(test::writeZip(f.library->storer()->archivePath(token), entries));
        f.library->initDownload(f.library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token, 60000));
        QVERIFY(!f.dl(token).isDownloading);
        QCOMPARE(f.documentFiles(), QStringList());
    }

    // The kind selects the content that the test packs into each entry, and the message is the
    // start of the toast expected for it. The first two kinds are refused for their size or
    // packing, the third because its bytes are not a picture.
    void hostilePagesAreNotStored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Each entry small in the archive and well over what a page weighs unpacked.
        QTest::newRow("many pages of zeros") << QStringLiteral("spread") << storage::BookArchive::tooLargeMessage();
        // Under the page cap, but packed a thousand to one.
        QTest::newRow("pages packed too well") << QStringLiteral("ratio") << storage::BookArchive::tooLargeMessage();
        QTest::newRow("pages that are no images") << QStringLiteral("text") << storage::BookArchive::unreadableMessage();
    }

    void hostilePagesAreNotStored()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        // Forty entries are enough: at 12 MiB each they already come to 480 MiB unpacked, while
        // the test stays quick to run.
        const int pages = std::min(pagesAt(0), 40);
        // One buffer shared by every entry.
        const QByteArray zeros(kind == QLatin1String("spread") ? 12 << 20 : 3 << 20, '\0');
        QList<test::ZipEntry> entries;
        for (int i = 0; i < pages; ++i) {
            const QByteArray bytes = kind == QLatin1String("text")
                ? QByteArray("page ") + QByteArray::number(i) + QByteArray(5000, '.')
                : zeros;
            // The number before the dash is the page the entry stands for, so "7-page" is page 7.
            // The names are valid on purpose, which leaves the content as the only ground for
            // refusal.
            entries.append({QString::number(i) + QStringLiteral("-page"), bytes});
        }
        storeFromArchive(entries);
        QVERIFY(!f.toasts.isEmpty());
        // Only the start is compared because a toast may carry more text after the message. On
        // failure the toast that really came is printed.
        QVERIFY2(f.toasts.last().startsWith(message), qPrintable(f.toasts.last()));
        QCOMPARE(f.pagesPresent(token), QList<int>());
        QCOMPARE(f.dl(token).downloadProgress, 0.0);
        QVERIFY(!library->books()->index(0).data(library::LibraryBookListModel::IsStoredRole).toBool());
        // Nothing of it stays on disk: the record store holds a few small files at most.
        QVERIFY2(bytesUnder(f.records->folder()) < (8 << 20), qPrintable(QString::number(bytesUnder(f.records->folder()))));
    }

    void aLinkEntryIsNoPage()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        const int pages = pagesAt(0);
        QList<test::ZipEntry> entries;
        // Page 0 is a symbolic link: its content in the archive is the name of its target.
        entries.append({QStringLiteral("0-page"), QByteArray("/etc/passwd"), 8, false, false, 0120777});
        // These entries carry the Unix mode of a regular file, 0100644, where page 0 has 0120777,
        // the mode of a symbolic link.
        for (int i = 1; i < pages; ++i)
            entries.append({QString::number(i) + QStringLiteral("-page"), jpegPage(i), 8, false, false, 0100644});
        storeFromArchive(entries);
        // Only the link is passed over; the pages after it are still stored. With one page missing
        // the progress stays below 1, and the book does not count as stored.
        QCOMPARE(f.pagesPresent(token), range(pages).mid(1));
        QCOMPARE(f.recordedPages(token), range(pages).mid(1));
        QVERIFY(f.dl(token).downloadProgress < 1.0);
        QVERIFY(!library->books()->index(0).data(library::LibraryBookListModel::IsStoredRole).toBool());
    }

    void entriesPastTheCapLeaveThePagesStored()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        const int pages = pagesAt(0);
        QList<test::ZipEntry> entries;
        // The pages come first and the extra entries after them. The order matters: the cap must
        // be reached only when all the pages are already out.
        for (int i = 0; i < pages; ++i)
            entries.append({QString::number(i), jpegPage(i)});
        for (int i = 0; i < 50; ++i)
            entries.append({QStringLiteral("extra/") + QString::number(i), QByteArray("x")});
        storage::ArchiveLimits limits;
        // The cap leaves room for the pages and 10 of the 50 extras. A book of 20 pages has 70
        // entries, and the cap of 30 is met among the extras. The other limits keep their
        // defaults.
        limits.maxEntries = pages + 10;
        library->storer()->setLimits(limits);
        storeFromArchive(entries);
        // Nothing is reported, since the book itself is complete and the entries beyond the cap
        // are of no use to the reader.
        QVERIFY2(f.toasts.isEmpty(), qPrintable(f.toasts.join(u'|')));
        QCOMPARE(f.pagesPresent(token), range(pages));
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
    }

    void aKilledClientsLeftoversGoAtTheNextStart()
    {
        // What a client killed while storing leaves: page files, a download cut off, and a
        // whole archive (unpacked when its book is stored again, without downloading it).
        f.documents = std::make_unique<QTemporaryDir>();
        // Page files and the .part file are of no further use and have to go. The whole archive
        // stays for a later store, and a file that is not the client's own must not be touched.
        const QStringList made{QStringLiteral("bookPageabc-0"), QStringLiteral("bookPageabc-1"),
                               QStringLiteral("bookxyz.part"), QStringLiteral("bookdef"), QStringLiteral("notes.txt")};
        for (const QString &name : made) {
            QFile file(f.documents->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        // The controller is made by hand because the leftovers must already be in the folder when
        // it is handed over.
        f.library = shell::ServiceRegistry::instance()->put(new LibraryController);
        f.library->setDocumentsPath(f.documents->path());
        // Listed in the order in which f.documentFiles() returns the names, as the two lists are
        // compared item by item.
        const QStringList kept{QStringLiteral("bookdef"), QStringLiteral("notes.txt")};
        QVERIFY2(f.waitFor([&] { return f.documentFiles() == kept; }), qPrintable(f.documentFiles().join(u' ')));
    }

    // The faults hit different steps: two while the archive is downloaded, one while it is
    // unpacked, and one where there is nowhere to write it. Each has to name its own cause in the
    // toast.
    void badArchivesLeaveTheBookIdle_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("service cuts the download") << QStringLiteral("cut") << library::BookStorer::downloadFailedMessage();
        QTest::newRow("service refuses") << QStringLiteral("status") << library::BookStorer::downloadFailedMessage();
        QTest::newRow("corrupt archive on disk") << QStringLiteral("corrupt") << storage::BookArchive::unreadableMessage();
        QTest::newRow("no room for the archive") << QStringLiteral("readonly") << library::BookStorer::noSpaceMessage();
    }

    void badArchivesLeaveTheBookIdle()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        // A page stored before stays stored.
        QFuture<std::optional<records::BookDownloadInfo>> before =
            storage::StoredPages(f.records).storePage(token, 5, QByteArray("RIFF....WEBPVP8 x"), pagesAt(0));
        QVERIFY(f.settle([&] { return before.isFinished(); }));
        // The page above was stored past the controller, so it is made to look at the records
        // again before the fault is set up.
        QFuture<void> checked = library->checkBookDl();
        QVERIFY(f.waitFor([&] { return checked.isFinished(); }));
        if (fault == QLatin1String("cut"))
            QVERIFY(f.store->cutBody(QStringLiteral("/api/zip/download")));
        if (fault == QLatin1String("status"))
            QVERIFY(f.store->forceStatus(QStringLiteral("/api/zip/download"), 503));
        if (fault == QLatin1String("corrupt")) {
            // The content starts with the signature of a zip entry, so a look at the first bytes
            // alone would accept it; the fault shows only when the file is read as an archive.
            // Leaving the block closes the file, which writes it out before storing begins.
            QFile file(library->storer()->archivePath(token));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("PK\x03\x04 this is no archive, only its first bytes"));
        }
        if (fault == QLatin1String("readonly")) {
            // A folder that cannot hold files, whoever runs the test: a plain file in its place.
            const QString blocked = f.documents->path() + QStringLiteral("/blocked");
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            library->setDocumentsPath(blocked);
        }
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        QVERIFY(!f.dl(token).isDownloading);
        QVERIFY(!f.toasts.isEmpty());
        QVERIFY2(f.toasts.last().startsWith(message), qPrintable(f.toasts.last()));
        // Page 5 is neither lost nor joined by others: a failed try must not touch what an earlier
        // one stored.
        QCOMPARE(f.pagesPresent(token), QList<int>{5});
        QCOMPARE(f.recordedPages(token), QList<int>{5});
        // In the "readonly" row the plain file that blocks the folder is the test's own and is
        // still there; the other rows must leave nothing.
        QVERIFY(f.documentFiles().isEmpty() || f.documentFiles() == QStringList{QStringLiteral("blocked")});
    }

    void aDamagedEntryStoresThePagesBeforeIt()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        QByteArray zip = fetchBytes(f.store->baseUrl() + QStringLiteral("/api/zip/download?token=") + token,
                                    storage::SettingsStore::instance()->value(QStringLiteral("Token")).toString());
        QVERIFY(zip.size() > 100);
        // Walk the local entries; spoil the bytes in the middle of the fourth one.
        const auto le16 = [&zip](qsizetype at) { return int(quint8(zip[at])) | int(quint8(zip[at + 1])) << 8; };
        QList<int> before;
        qsizetype at = 0;
        for (int entry = 0; entry < 4; ++entry) {
            // Each entry starts with this signature and a header of 30 bytes. The lengths of the
            // name and of the extra field stand at offsets 26 and 28, and the packed data follows
            // both.
            at = zip.indexOf(QByteArrayLiteral("PK\x03\x04"), at);
            QVERIFY(at >= 0);
            const int nameLength = le16(at + 26);
            const int extraLength = le16(at + 28);
            const QString name = QString::fromUtf8(zip.mid(at + 30, nameLength));
            const qsizetype data = at + 30 + nameLength + extraLength;
            if (entry < 3) {
                // Takes the number up to the first dash or dot, so both "12-page.jpg" and "12.jpg"
                // give page 12.
                before.append(name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('.'), 0, 0).toInt());
            } else {
                // The packed size is a 32-bit field at offset 18, read as two halves with the
                // lower one first.
                const qsizetype size = qsizetype(le16(at + 18)) | qsizetype(le16(at + 20)) << 16;
                // More than 16 bytes are needed so that the 8 spoiled ones, starting at the
                // middle, stay inside this entry. It also stops the test if the size field is 0,
                // as in archives that write the size after the data.
                QVERIFY(size > 16);
                // Inverting all the bits makes sure each of the 8 bytes really changes, whatever
                // it held before.
                for (qsizetype i = data + size / 2; i < data + size / 2 + 8; ++i)
                    zip[i] = char(~zip[i]);
            }
            // The next search starts behind this header; from its own start it would find the same
            // entry again.
            at = data;
        }
        // The archive need not hold its pages in order, while the stored pages are compared as an
        // ascending list.
        std::sort(before.begin(), before.end());
        QFile file(library->storer()->archivePath(token));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zip);
        file.close();

        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        // The pages that came out before the damage are stored and counted; the user is told the
        // file was damaged, and the files are gone.
        QCOMPARE(f.pagesPresent(token), before);
        QCOMPARE(f.recordedPages(token), before);
        // Three pages came out before the damage, so a book of 12 pages would stand at 3 / 12 =
        // 0.25.
        QCOMPARE(f.dl(token).downloadProgress, double(before.size()) / pagesAt(0));
        QVERIFY(!f.dl(token).isDownloading);
        QVERIFY(!f.toasts.isEmpty());
        QVERIFY2(f.toasts.last().startsWith(storage::BookArchive::unreadableMessage()), qPrintable(f.toasts.last()));
        QCOMPARE(f.documentFiles(), QStringList());

        // The next try fetches a whole archive and adds only what is missing.
        QSignalSpy batches(library->storer(), &library::BookStorer::progressed);
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        QCOMPARE(f.dl(token).downloadProgress, 1.0);
        QCOMPARE(f.pagesPresent(token).size(), pagesAt(0));
    }

    void deletingAStoredCopy()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        const QString token = tokenAt(0);
        library->initDownload(library->books()->books().at(0));
        QVERIFY(f.storedUntilIdle(token));
        // Makes sure there is something to delete; otherwise the zeros checked below would prove
        // nothing.
        QVERIFY(library->books()->index(0).data(library::LibraryBookListModel::DownloadProgressRole).toDouble() > 0);
        QSignalSpy removed(library, &LibraryController::removeFinished);
        library->removeAllBookStoredData(0);
        // The removal goes on after the call returns, and the records may be looked at only once
        // it has reported its end.
        QVERIFY(f.settle([&] { return removed.size() == 1; }));
        QCOMPARE(f.dl(token).downloadProgress, 0.0);
        QCOMPARE(f.pagesPresent(token), QList<int>());
        QCOMPARE(f.recordedPages(token), QList<int>());
        QFuture<QStringList> keys = f.records->keys(QStringLiteral("ebooks"));
        QVERIFY(f.settle([&] { return keys.isFinished(); }));
        // Looks at the end of the key because the records of a book differ in what comes before
        // the token, as with "ebook-" for the e-book record.
        for (const QString &key : keys.result())
            QVERIFY2(!key.endsWith(token), qPrintable(key));
    }

    void refreshWaitsThenReloads()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        QSignalSpy done(library, &LibraryController::refreshFinished);
        library->handleRefresh();
        // The test's timers are moved by hand, so the delay is checked to the millisecond without
        // waiting: one short of it the old state still holds, and the next one starts the load.
        f.timers->advance(LibraryController::kRefreshDelayMs - 1);
        QCOMPARE(library->loadState(), State::Success);
        f.timers->advance(1);
        QCOMPARE(library->loadState(), State::Loading);
        QVERIFY(f.waitFor([&] { return done.size() == 1; }));
        QCOMPARE(library->loadState(), State::Success);
    }

    void settledPurchaseReloadsTheList()
    {
        LibraryController *library = signedInLibrary();
        QVERIFY(library);
        emit shell::ShopState::instance()->libraryReloadRequested();
        // No waiting in between: the reload has to begin while the signal is being emitted, so the
        // state changes before emit returns.
        QCOMPARE(library->loadState(), State::Loading);
        QVERIFY(f.waitFor([&] { return library->loadState() == State::Success; }));
        QCOMPARE(library->books()->count(), 3);
    }

    void signedOutLoadsNothing()
    {
        LibraryController *library = f.openLibrary();
        // There is no load to wait for here, so some time is let pass in which a wrongly started
        // one would show up.
        f.drain(200);
        QVERIFY(!library->isLoggedIn());
        QCOMPARE(library->books()->count(), 0);
    }
};

#include "support/QmlTestMain.h"
// Supplies the program's entry point for the test class. The moc output is included after it
// because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same file.
PAGORA_TEST_MAIN(TestLibrary)
#include "tst_library.moc"
