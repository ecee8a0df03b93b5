// The SQLite record store: collections on disk, ordering of results, damaged records, escaped
// file names, PgDb.
#include "records/AnnotaionModel.h"
#include "records/BookDownloadInfo.h"
#include "records/EbookImages.h"
#include "records/EbookModel.h"
#include "records/RecordKeys.h"
#include "storage/CollectionFiles.h"
#include "storage/PgDb.h"
#include "storage/RecordDatabase.h"
#include "storage/RecordStore.h"
#include "storage/RecordStoreWorker.h"
#include "storage/StoredPages.h"
#include "storage/ValueCodec.h"
#include "storage/WriteAheadLog.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace pagora::records;
using namespace pagora::storage;

namespace {
// Waits (with the event loop running) for a future made on the store's worker.
template <typename T>
T await(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    // The spy is connected before setFuture(), so a future that finishes at once cannot signal
    // before anyone listens.
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    // A finished future skips the wait. On a timeout qFatal ends the run, because result() on an
    // unfinished future would block this thread with no limit.
    if (!future.isFinished() && !finished.wait(10000))
        qFatal("store operation did not finish");
    return future.result();
}

// Lists files at any depth as sorted paths relative to dir, hidden ones included. A file in a
// subfolder shows up with a slash in its path, which escapedNamesStayInTheFolder relies on, and
// leftover database companions are listed too.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(dir).relativeFilePath(it.next()));
    out.sort();
    return out;
}
} // namespace

class TestRecordStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Chosen anew by init() with a random suffix, so files left by one test are not found by the
    // next.
    QString m_folder;
    // Held by pointer so that a test can destroy the store in mid-test, which finishes its writes
    // and closes its files, and then create another.
    std::unique_ptr<RecordStore> m_store;

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_folder = m_root.path() + QStringLiteral("/store-") + QString::number(QRandomGenerator::global()->generate());
        m_store = std::make_unique<RecordStore>();
        // Codecs have to be registered before open(); codecsAreFixedOnceOpen shows that a later
        // attempt is refused.
        m_store->registerDefaultCodecs();
        QVERIFY(await(m_store->open(m_folder)));
    }

    void cleanup() { m_store.reset(); }

    void putAndGetRecords()
    {
        RecordCollection ebooks = m_store->collection(QStringLiteral("ebooks"));
        const AnnotaionModel a(std::nullopt, QStringLiteral("bookmark"), std::nullopt, std::nullopt,
                               QVariantMap{{"start", QVariantList()}, {"end", QVariantList()}}, QStringLiteral("c"),
                               QStringLiteral("u"), 3, std::nullopt);
        QVERIFY(await(ebooks.put(RecordKeys::allAnnotationsKey("abc"), QVariantList{QVariant::fromValue(a)})));
        QVERIFY(await(ebooks.put(RecordKeys::lastPageKey("abc"), 12)));
        QVERIFY(await(ebooks.put(RecordKeys::downloadInfoKey("abc"), QVariant::fromValue(BookDownloadInfo({0}, 2, 0.5)))));

        const QVariantList list = await(ebooks.get(RecordKeys::allAnnotationsKey("abc"))).toList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value<AnnotaionModel>(), a);
        QCOMPARE(await(ebooks.get(RecordKeys::lastPageKey("abc"))).toLongLong(), 12);
        QCOMPARE(await(ebooks.get(RecordKeys::downloadInfoKey("abc"))).value<BookDownloadInfo>(),
                 BookDownloadInfo({0}, 2, 0.5));
        // Keys come back in alphabetical order, not in the order written: the download info was
        // stored last but is listed before last-page-abc.
        QCOMPARE(await(ebooks.keys()),
                 (QStringList{"allAnnotations-abc", "book-download-info-abc", "last-page-abc"}));
        QCOMPARE(await(ebooks.values()).size(), 3);

        // get() reports a missing key as an invalid QVariant, while lookup() gives a status that
        // also tells absent from damaged.
        QVERIFY(!await(ebooks.get(QStringLiteral("missing"))).isValid());
        QCOMPARE(await(ebooks.lookup(QStringLiteral("missing"))).status(), StoredValue::Status::Absent);

        QVERIFY(await(ebooks.remove(RecordKeys::lastPageKey("abc"))));
        QVERIFY(!await(ebooks.get(RecordKeys::lastPageKey("abc"))).isValid());
        QVERIFY(await(ebooks.clear()));
        QVERIFY(await(ebooks.keys()).isEmpty());
    }

    void pageImageCollection()
    {
        const QString name = RecordKeys::imageCollection(QStringLiteral("abc"));
        // The prefix and the token are joined with no separator. The name is pinned because it
        // also decides the file name checked further down.
        QCOMPARE(name, QStringLiteral("ebook-imagesabc"));
        // 300 KiB, far larger than a database page, so the image has to be stored and read back
        // across many pages.
        const QByteArray image(300 * 1024, '\x5a');
        RecordCollection images = m_store->collection(name);
        QVERIFY(await(images.put(RecordKeys::imageKey("abc", 5), QVariant::fromValue(EbookImages(image)))));
        QCOMPARE(await(images.keys()), QStringList{QStringLiteral("abc-image-5")});
        QCOMPARE(await(images.get(QStringLiteral("abc-image-5"))).value<EbookImages>().bytes(), image);
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/ebook-imagesabc.db")));

        // Deleting must take the write-ahead log along with the main file. A log left behind would
        // sit beside the next database created under the same name.
        QVERIFY(await(m_store->deleteCollection(name)));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/ebook-imagesabc.db")));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/ebook-imagesabc.db-wal")));
        QVERIFY(!m_store->isCollectionOpen(name));
        // The handle obtained before the deletion still works and sees an empty collection.
        QVERIFY(await(images.keys()).isEmpty());
    }

    // Large values are read in place and handed out without a copy; every size reads back
    // byte for byte, in the store's file and in its log, and a large value that is not the last
    // thing in its record leaves what follows it intact.
    void valuesOfEverySizeReadBackExactly_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("reopened");
        for (const int size : {0, 1, 16383, 16384, 300 * 1024, 2 * 1024 * 1024}) {
            QTest::addRow("%d bytes, just written", size) << size << false;
            QTest::addRow("%d bytes, stored", size) << size << true;
        }
    }

    void valuesOfEverySizeReadBackExactly()
    {
        QFETCH(int, size);
        QFETCH(bool, reopened);
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 131) ^ (i >> 8));
        RecordCollection images = m_store->collection(RecordKeys::imageCollection(QStringLiteral("sizes")));
        QVERIFY(await(images.put(QStringLiteral("image"), QVariant::fromValue(EbookImages(bytes)))));
        QVERIFY(await(images.put(QStringLiteral("plain"), bytes)));
        QVERIFY(await(images.put(QStringLiteral("list"), QVariantList{bytes, QStringLiteral("after")})));
        if (reopened)
            m_store->closeAll().waitForFinished();

        QCOMPARE(await(images.get(QStringLiteral("image"))).value<EbookImages>().bytes(), bytes);
        QCOMPARE(await(images.get(QStringLiteral("plain"))).toByteArray(), bytes);
        QCOMPARE(await(images.get(QStringLiteral("list"))).toList(), (QVariantList{bytes, QStringLiteral("after")}));
    }

    void truncatedLargeRecordReadsAsAbsent()
    {
        const auto bytes = ValueCodec::encode(m_store->codecs(),
                                              QVariant::fromValue(EbookImages(QByteArray(300 * 1024, '\x33'))));
        QVERIFY(bytes);
        RecordCollection images = m_store->collection(QStringLiteral("images"));
        QVERIFY(await(images.open()));
        QVERIFY(await(images.close()));
        {
            RecordDatabase db;
            QVERIFY(db.open(m_folder + QStringLiteral("/images.db"), RecordDatabase::Durability::Full));
            QVERIFY(db.put(QStringLiteral("page"), bytes->left(bytes->size() - 1)));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged record"));
        QVERIFY(!await(images.get(QStringLiteral("page"))).isValid());
    }

    // Another program cuts the file short while the store has it open and mapped: the next read
    // fails as a read (it read zeros in place of the cut bytes as if they were the record).
    void fileCutShortWhileOpenFailsTheRead_data()
    {
        QTest::addColumn<qint64>("keep");
        QTest::newRow("a page boundary") << qint64(64 * 1024);
        QTest::newRow("inside a page") << qint64(100000);
        QTest::newRow("the last bytes") << qint64(-1000);
        QTest::newRow("the last pages") << qint64(-20000);
    }

    void fileCutShortWhileOpenFailsTheRead()
    {
        QFETCH(qint64, keep);
        RecordCollection images = m_store->collection(QStringLiteral("images"));
        const QByteArray page(600 * 1024, '\x5a');
        QVERIFY(await(images.put(QStringLiteral("page"), page)));
        QVERIFY(await(images.close()));
        QCOMPARE(await(images.get(QStringLiteral("page"))).toByteArray(), page);
        const QString path = m_folder + QStringLiteral("/") + CollectionFiles::fileName(QStringLiteral("images"));
        QVERIFY(QFileInfo(path).size() > page.size());
        const qint64 size = QFileInfo(path).size();
        QVERIFY(QFile::resize(path, keep > 0 ? keep : size + keep));
        const StoredValue read = await(m_store->lookup(QStringLiteral("images"), QStringLiteral("page")));
        // Never zeros in place of the cut bytes: nothing is read, and the file is set aside as
        // damaged.
        QVERIFY(!read.found());
        QVERIFY(!QDir(m_folder).entryList({QStringLiteral("images.db.broken-*")}).isEmpty());
        QVERIFY(await(images.put(QStringLiteral("page"), page)));
        QCOMPARE(await(images.get(QStringLiteral("page"))).toByteArray(), page);
    }

    void mutableRecordSurvivesReopen()
    {
        auto book = std::make_shared<EbookModel>();
        book->token = QStringLiteral("abc");
        auto page = std::make_shared<EbookPageModel>();
        page->index = 0;
        book->pages = {page};
        QVERIFY(await(m_store->collection("ebooks").put("ebook-abc", QVariant::fromValue(book))));
        // Destroying the first store closes the file, so the second one has to read the book from
        // disk and cannot be answered from anything kept in memory.
        m_store.reset();

        RecordStore again;
        again.registerDefaultCodecs();
        QVERIFY(await(again.open(m_folder)));
        const EbookModelPtr back = await(again.collection("ebooks").get("ebook-abc")).value<EbookModelPtr>();
        QVERIFY(back);
        QCOMPARE(back->toJson(), book->toJson());
    }

    // Each put is numbered 2i and the get after it 2i + 1, so for i = 2 the callbacks must append
    // 4 and then 5. Comparing seen with 0 to 119 proves the order of all 120 results.
    void resultsArriveInOrder()
    {
        RecordCollection c = m_store->collection(QStringLiteral("order"));
        QList<int> seen;
        QList<qint64> values;
        const int n = 60;
        for (int i = 0; i < n; ++i) {
            // Passing this as context runs the callback on the test's thread, so seen and values
            // need no lock. They are captured by reference, so the callbacks must have run before
            // this function returns. QVERIFY in here leaves just the lambda.
            c.put(QStringLiteral("k"), i).then(this, [&seen, i](bool ok) {
                QVERIFY(ok);
                seen.append(2 * i);
            });
            c.get(QStringLiteral("k")).then(this, [&seen, &values, i](const QVariant &v) {
                seen.append(2 * i + 1);
                values.append(v.toLongLong());
            });
        }
        // Waits while running the event loop, which is what delivers the callbacks to this thread.
        // A plain sleep would never see them.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2 * n, 10000);
        for (int i = 0; i < 2 * n; ++i)
            QCOMPARE(seen.at(i), i);
        for (int i = 0; i < n; ++i)
            QCOMPARE(values.at(i), qint64(i)); // each read sees the write queued just before it
    }

    void damagedRecordReadsAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\xde\xad\xbe\xef", 4);
        QTest::newRow("empty") << QByteArray();
        // A well-formed header, with version 1 and the record tag, but type id 0x63, or 99, has no
        // codec. This reaches the codec lookup, where the garbage row already fails on its first
        // byte.
        QTest::newRow("unknown type id") << QByteArray("\x01\x09\x63\x00", 4);
    }

    void damagedRecordReadsAsAbsent()
    {
        QFETCH(QByteArray, bytes);
        // Write the damaged bytes behind the store's back, next to a good record.
        RecordCollection ebooks = m_store->collection(QStringLiteral("ebooks"));
        QVERIFY(await(ebooks.put(QStringLiteral("good"), QStringLiteral("fine"))));
        // Closing makes the store let go of the file before it is opened directly below. The later
        // reads open the collection again on their own.
        QVERIFY(await(ebooks.close()));
        {
            // The extra scope closes this connection before the store reads the file again.
            RecordDatabase db;
            QVERIFY(db.open(m_folder + u'/' + CollectionFiles::fileName("ebooks"), RecordDatabase::Durability::Full));
            QVERIFY(db.put(QStringLiteral("ebook-abc"), bytes));
        }
        // An expected message that never comes fails the test, so each of the three reads below
        // has its own line here: every one of them must log the damage once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged record"));
        QVERIFY(!await(ebooks.get(QStringLiteral("ebook-abc"))).isValid());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged record"));
        QCOMPARE(await(ebooks.lookup(QStringLiteral("ebook-abc"))).status(), StoredValue::Status::Damaged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged record"));
        // One damaged record does not spoil the rest: values() leaves it out and still returns the
        // good one.
        QCOMPARE(await(ebooks.values()), QVariantList{QStringLiteral("fine")});
    }

    void truncatedRecordReadsAsAbsent()
    {
        auto book = std::make_shared<EbookModel>();
        book->token = QStringLiteral("abc");
        const auto bytes = ValueCodec::encode(m_store->codecs(), QVariant::fromValue(book));
        QVERIFY(bytes);
        RecordCollection ebooks = m_store->collection(QStringLiteral("ebooks"));
        QVERIFY(await(ebooks.open()));
        QVERIFY(await(ebooks.close()));
        {
            RecordDatabase db;
            QVERIFY(db.open(m_folder + QStringLiteral("/ebooks.db"), RecordDatabase::Durability::Full));
            // Loses the last three bytes of a valid encoding, so the version, tag and type id are
            // intact and the fault is found while the fields are read.
            QVERIFY(db.put(QStringLiteral("ebook-abc"), bytes->left(bytes->size() - 3)));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("damaged record"));
        QVERIFY(!await(ebooks.get(QStringLiteral("ebook-abc"))).isValid());
    }

    // Names that would leave the folder, name a drive or be too long if used directly as file
    // names. The percent row looks like an escape already and has to come back as itself.
    void escapedNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("backslash") << "..\\..\\x";
        QTest::newRow("drive") << "C:x";
        QTest::newRow("percent") << "%2F";
        QTest::newRow("persian") << "کتاب";
        QTest::newRow("long") << QString(400, u'x');
    }

    void escapedNamesStayInTheFolder()
    {
        QFETCH(QString, name);
        // Taken before the write, so a file that slipped out of m_folder into its parent shows up
        // as an extra entry in the comparison below.
        const QStringList parentBefore = QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(await(m_store->collection(name).put(QStringLiteral("k"), name)));
        QCOMPARE(await(m_store->collection(name).get(QStringLiteral("k"))).toString(), name);
        const QStringList files = filesBelow(m_folder);
        QVERIFY(!files.isEmpty());
        for (const QString &f : files)
            QVERIFY2(!f.contains(u'/'), qPrintable(f));
        QCOMPARE(QDir(m_root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), parentBefore);
        // Common file systems allow names of up to 255 bytes, so the row with 400 characters must
        // be shortened and not just escaped.
        QVERIFY(CollectionFiles::fileName(name).size() < 255);
        QVERIFY(await(m_store->deleteCollection(name)));
        // Nothing at all may remain, which covers companion files as well as the database itself.
        QVERIFY(filesBelow(m_folder).isEmpty());
    }

    void namesThatDifferStayApart()
    {
        // Pairs that are easily merged: if the percent sign were not escaped too, "/" and "%2F"
        // could both become %2F, and "a" and "A" would meet on a file system that ignores case.
        const QStringList names = {"a", "A", "%2F", "/", "a.b", "a%2Eb"};
        QSet<QString> files;
        for (const QString &n : names)
            files.insert(CollectionFiles::fileName(n));
        QCOMPARE(files.size(), names.size());
        // For this name the mapping can be reversed, capital letter included.
        QCOMPARE(CollectionFiles::collectionName(CollectionFiles::fileName("ebook-imagesAbc")),
                 QStringLiteral("ebook-imagesAbc"));
        // An empty name has no file name, so a put into such a collection fails instead of
        // creating a nameless file.
        QVERIFY(CollectionFiles::fileName(QString()).isEmpty());
        QVERIFY(!await(m_store->collection(QString()).put("k", 1)));
    }

    void durability()
    {
        QCOMPARE(RecordStoreWorker::durabilityFor("ebooks"), RecordDatabase::Durability::Full);
        QCOMPARE(RecordStoreWorker::durabilityFor("auth"), RecordDatabase::Durability::Full);
        QCOMPARE(RecordStoreWorker::durabilityFor("theme"), RecordDatabase::Durability::Full);
        // Page images are named in the stored-page record only after they are written: they must
        // survive a power cut as surely as the record does.
        QCOMPARE(RecordStoreWorker::durabilityFor("ebook-imagesabc"), RecordDatabase::Durability::Full);
        // A cache can be filled again, so it gets the cheaper mode, in contrast to the collections
        // above.
        QCOMPARE(RecordStoreWorker::durabilityFor("search-cache"), RecordDatabase::Durability::Normal);
        RecordDatabase full, normal;
        QVERIFY(full.open(m_folder + "/f.db", RecordDatabase::Durability::Full));
        QVERIFY(normal.open(m_folder + "/n.db", RecordDatabase::Durability::Normal));
        QCOMPARE(full.synchronousMode(), 2);
        QCOMPARE(normal.synchronousMode(), 1);
    }

    void unsupportedValueIsRefused()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot store"));
        QVERIFY(!await(m_store->collection("ebooks").put("k", QVariant::fromValue(QSize(1, 2)))));
    }

    void codecsAreFixedOnceOpen()
    {
        // The expected text matters: a null codec would be refused in any case, and the warning
        // shows that it was the open store that turned it down.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("before the store is opened"));
        QVERIFY(!m_store->registerCodec(nullptr));
    }

    void deleteAll()
    {
        QVERIFY(await(m_store->collection("ebooks").put("k", 1)));
        QVERIFY(await(m_store->collection("ebook-imagesx").put("k", 1)));
        QVERIFY(await(m_store->deleteAll()));
        QVERIFY(filesBelow(m_folder).isEmpty());
    }

    // openBox logs two lines on every call, even when the collection is open, so both are expected
    // before each call. ignoreMessage has to come before the code that logs.
    void pgDb()
    {
        PgDb db(m_store.get());
        QTest::ignoreMessage(QtInfoMsg, "openBox ebook-imagesabc opening...");
        QTest::ignoreMessage(QtInfoMsg, "openBox ebook-imagesabc opened.");
        RecordCollection box = await(db.openBox(QStringLiteral("ebook-imagesabc")));
        QVERIFY(box.isOpen());
        // Open already: returned at once.
        QTest::ignoreMessage(QtInfoMsg, "openBox ebook-imagesabc opening...");
        QTest::ignoreMessage(QtInfoMsg, "openBox ebook-imagesabc opened.");
        QFuture<RecordCollection> again = db.openBox(QStringLiteral("ebook-imagesabc"));
        // Checked without running the event loop, so the future must already be finished when
        // openBox returns it.
        QVERIFY(again.isFinished());

        QVERIFY(await(db.put(QStringLiteral("ebooks"), QStringLiteral("last-page-abc"), 3)));
        QCOMPARE(await(db.get(QStringLiteral("ebooks"), QStringLiteral("last-page-abc"))).toInt(), 3);
        // box() follows the collection used last: put() and get() on ebooks moved it away from the
        // page images opened earlier.
        QCOMPARE(db.box().name(), QStringLiteral("ebooks"));

        QVERIFY(await(PgDb::pgclose(box)));
        QVERIFY(!box.isOpen());
        // The return value tells whether there was something to close, so a second close gives
        // false and is no error.
        QVERIFY(!await(PgDb::pgclose(box))); // not open: nothing to do
    }

    // A collection file that is not a database, or one cut short, is set aside beside itself; the
    // collection starts afresh, one line goes to the log, the owner hears of it once, and saving
    // goes on.
    // A writer killed while folding its log into the file: the header already counts pages the
    // file does not have yet, and the log beside it still holds them. Opening replays the log;
    // nothing is set aside and every record is there.
    void fileCaughtMidCheckpointIsRecovered()
    {
        // The database is built with SQLite directly and outside the store's folder, because the
        // test has to decide exactly when the log is folded in.
        QTemporaryDir scratch;
        const QString live = scratch.filePath(QStringLiteral("live.db"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(live).constData(), &db), SQLITE_OK);
        const auto run = [db](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
        QVERIFY(run("PRAGMA journal_mode=WAL"));
        // Turns off automatic folding, so all rows stay in the log until the checkpoint further
        // down asks for it.
        QVERIFY(run("PRAGMA wal_autocheckpoint=0"));
        QVERIFY(run("CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"));
        // Counts i from 0 to 39, which makes 40 rows, k0 to k39, with 3000 random bytes each. That
        // is about 120000 bytes, enough to need many pages.
        QVERIFY(run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
                    "INSERT INTO records SELECT 'k' || i, randomblob(3000) FROM n"));
        // The files as a kill would find them before the fold: a short file and a full log.
        const QString crashed = m_folder + QStringLiteral("/") + CollectionFiles::fileName(QStringLiteral("ebooks"));
        // The store must release its folder before files are put there by hand. The removal after
        // it is needed because QFile::copy does not overwrite an existing file.
        m_store.reset();
        QFile::remove(crashed);
        // Copied while the connection is still open, since closing the last connection would fold
        // the log in and delete it.
        QVERIFY(QFile::copy(live, crashed));
        QVERIFY(QFile::copy(live + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
        // The fold writes the first page, with the new page count, before the others.
        QVERIFY(run("PRAGMA wal_checkpoint(TRUNCATE)"));
        sqlite3_close(db);
        QFile folded(live);
        QVERIFY(folded.open(QIODevice::ReadOnly));
        // 4096 bytes is SQLite's default page size, so this is page one, whose header holds the
        // page count.
        const QByteArray firstPage = folded.read(4096);
        QFile target(crashed);
        QVERIFY(target.open(QIODevice::ReadWrite));
        // Confirms the state under test before going on: the copy must be shorter than the folded
        // file, or the new header would not promise pages that are missing.
        QVERIFY(target.size() < folded.size());
        // ReadWrite does not truncate, so this replaces the first page in place and leaves the
        // rest of the short file and its log as they were.
        QCOMPARE(target.write(firstPage), qint64(firstPage.size()));
        target.close();

        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        // The spy is attached before open(), so a report made while opening is counted too.
        QSignalSpy problems(m_store.get(), &RecordStore::problem);
        QVERIFY(await(m_store->open(m_folder)));
        QCOMPARE(await(m_store->collection(QStringLiteral("ebooks")).keys()).size(), 40);
        // Delivers signals queued from the worker to this thread. Without it a count of zero could
        // simply mean that none had arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(problems.size(), 0);
        QVERIFY(QDir(m_folder).entryList({QStringLiteral("*.broken-*")}, QDir::Files).isEmpty());
        // The last row's bytes are whole.
        RecordDatabase raw;
        QVERIFY(raw.open(crashed, RecordDatabase::Durability::Full));
        // A missing row reads as an empty array and fails on its size, so no separate check for
        // presence is needed.
        QCOMPARE(raw.get(QStringLiteral("k39")).value_or(QByteArray()).size(), 3000);
    }

    void damagedFileIsSetAsideAndSavingGoesOn_data()
    {
        QTest::addColumn<bool>("truncate");
        QTest::newRow("garbage bytes") << false;
        QTest::newRow("truncated") << true;
    }

    // Both ways of damaging the file begin by destroying the store, so that nothing writes to it
    // afterwards, and both lead to the same expectations with a new store.
    void damagedFileIsSetAsideAndSavingGoesOn()
    {
        QFETCH(bool, truncate);
        const QString path = m_folder + "/" + CollectionFiles::fileName("ebooks");
        if (truncate) {
            for (int i = 0; i < 64; ++i)
                m_store->collection("ebooks").put("k" + QString::number(i), QByteArray(4000, char('a' + i % 26)));
            m_store.reset(); // waits for the writes and closes the file (its log folded in)
            QFile file(path);
            // 64 values of 4000 bytes are 256000 bytes. The check makes sure they are in the main
            // file, so that halving it removes real data.
            QVERIFY(file.size() > 100000);
            QVERIFY(file.resize(file.size() / 2));
        } else {
            m_store.reset();
            QFile file(path);
            // WriteOnly creates the file or empties an existing one, so the whole content is the
            // random bytes written below.
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray garbage(8192, 0);
            for (qsizetype i = 0; i < garbage.size(); ++i)
                garbage[i] = char(QRandomGenerator::global()->generate());
            file.write(garbage);
        }
        pagora::test::LogCapture::install();
        pagora::test::LogCapture::lines().clear();
        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        QSignalSpy problems(m_store.get(), &RecordStore::problem);
        QVERIFY(await(m_store->open(m_folder)));
        // The read that meets the damage must itself succeed in answering "absent", since the
        // collection has already started again empty.
        QVERIFY(!await(m_store->collection("ebooks").get("k1")).isValid());
        QVERIFY(await(m_store->collection("ebooks").put("fresh", 7)));
        QCOMPARE(await(m_store->collection("ebooks").get("fresh")).toInt(), 7);
        // A second write after recovery, so the single report and single log line checked below
        // show that the problem is not announced again.
        QVERIFY(await(m_store->collection("ebooks").put("again", 8)));
        // wait() looks for a new signal and gives false if the report came during the awaits
        // above, so the count is accepted as well.
        QVERIFY(problems.wait(2000) || problems.size() == 1);
        QCoreApplication::processEvents();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().at(1).value<StoreProblem>(), StoreProblem::SetAside);
        const QStringList aside = QDir(m_folder).entryList({"ebooks.db.broken-*"}, QDir::Files);
        // The pattern must end in digits, so one database file is counted and any companion with a
        // further suffix is not.
        QCOMPARE(aside.filter(QRegularExpression("\\.db\\.broken-\\d+$")).size(), 1);
        const QStringList said = pagora::test::LogCapture::lines().filter("was damaged");
        pagora::test::LogCapture::uninstall();
        QCOMPARE(said.size(), 1);
    }

    // The files a killed process leaves: ten commits of "ebooks" all still in the log.
    QString killedFolder()
    {
        for (int i = 0; i < 10; ++i)
            await(m_store->collection("ebooks").put("k" + QString::number(i), QByteArray(3000, char('a' + i))));
        const QString path = m_folder + "/" + CollectionFiles::fileName("ebooks");
        const QString crashed = m_root.path() + QStringLiteral("/killed-") + QString::number(QRandomGenerator::global()->generate());
        if (!QDir().mkpath(crashed) || !QFile::copy(path, crashed + "/ebooks.db")
            || !QFile::copy(path + "-wal", crashed + "/ebooks.db-wal"))
            return {};
        return crashed;
    }

    void damagedLogsAreTold_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("loses");
        QTest::newRow("whole") << "none" << false;
        QTest::newRow("cut inside its last frame") << "cut" << false;
        QTest::newRow("a frame in the middle") << "middle" << true;
        QTest::newRow("its header") << "header" << true;
    }

    void damagedLogsAreTold()
    {
        QFETCH(QString, damage);
        QFETCH(bool, loses);
        const QString crashed = killedFolder();
        QVERIFY(!crashed.isEmpty());
        const QString wal = crashed + "/ebooks.db-wal";
        QFile file(wal);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 frame = 24 + 4096;
        QVERIFY(file.size() > 32 + 6 * frame);
        if (damage == "cut")
            QVERIFY(file.resize(file.size() - 1000));
        const qint64 at = damage == "middle" ? 32 + frame + 24 + 500 : damage == "header" ? 18 : -1;
        if (at >= 0) {
            file.seek(at);
            const QByteArray bytes = file.peek(8);
            QByteArray flipped = bytes;
            for (char &c : flipped)
                c = char(~c);
            file.write(flipped);
        }
        file.close();
        QCOMPARE(WriteAheadLog::losesCommits(wal), loses);

        // Opened by a store: the damage is reported like a damaged file, and a copy of the log
        // is kept; what the log could give is there.
        m_store.reset();
        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        QSignalSpy problems(m_store.get(), &RecordStore::problem);
        QVERIFY(await(m_store->open(crashed)));
        const QStringList keys = await(m_store->collection("ebooks").keys());
        QCoreApplication::processEvents();
        QCOMPARE(problems.size(), loses ? 1 : 0);
        if (loses) {
            QCOMPARE(problems.first().at(1).value<StoreProblem>(), StoreProblem::SetAside);
            QVERIFY(keys.size() < 10);
            const QStringList kept = QDir(crashed).entryList({"ebooks.db.broken-*-wal"}, QDir::Files);
            QCOMPARE(kept.size(), 1);
        } else {
            QVERIFY(keys.size() >= 9);
        }
    }

    void onlyTheNewestDamagedCopyIsKept()
    {
        m_store.reset();
        const QStringList made{"ebooks.db.broken-20260101000000000", "ebooks.db.broken-20260101000000000-wal",
                               "ebooks.db.broken-20270102000000000", "ebooks.db.broken-20270102000000000-wal",
                               "ebooks.db.broken-20261231000000000", "auth.db.broken-20250101000000000"};
        for (const QString &name : made) {
            QFile file(m_folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        QVERIFY(await(m_store->open(m_folder)));
        QCOMPARE(QDir(m_folder).entryList({"*.broken-*"}, QDir::Files),
                 (QStringList{"auth.db.broken-20250101000000000", "ebooks.db.broken-20270102000000000",
                              "ebooks.db.broken-20270102000000000-wal"}));
    }

    void closingFoldsTheLogIntoTheFile()
    {
        QVERIFY(await(m_store->collection("auth").put("user", QByteArray(20000, 'u'))));
        const QString path = m_folder + "/" + CollectionFiles::fileName("auth");
        QVERIFY(QFileInfo(path + "-wal").size() > 20000);
        QFuture<void> closed = m_store->closeAll();
        m_store->waitForIdle();
        QVERIFY(closed.isFinished());
        QVERIFY(!QFileInfo::exists(path + "-wal"));
        QVERIFY(QFileInfo(path).size() > 20000);
    }

    // A read-only file is read, never written, and said so once; nothing is dropped in silence.
    void readOnlyFileIsReadAndReported()
    {
        QVERIFY(await(m_store->collection("ebooks").put("k", 1)));
        m_store.reset();
        const QString path = m_folder + "/" + CollectionFiles::fileName("ebooks");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        // Two writes fail below but one report is expected, so repeated failures on the same file
        // do not flood the owner.
        QSignalSpy problems(m_store.get(), &RecordStore::problem);
        QVERIFY(await(m_store->open(m_folder)));
        QCOMPARE(await(m_store->collection("ebooks").get("k")).toInt(), 1);
        QVERIFY(!await(m_store->collection("ebooks").put("j", 2)));
        QVERIFY(!await(m_store->collection("ebooks").put("j", 3)));
        QCoreApplication::processEvents();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().at(1).value<StoreProblem>(), StoreProblem::Unwritable);
        // Gives write access back so the temporary folder can be removed; on Windows a read-only
        // file cannot be deleted.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Another process holding the file: the write fails (after the wait), the owner hears of it,
    // and the next write after the lock is gone lands.
    void lockedFileFailsClearlyThenSavesAgain()
    {
        QVERIFY(await(m_store->collection("ebooks").put("k", 1)));
        // Shortens the wait for a lock to 50 ms, so the write that is meant to fail does so
        // quickly.
        m_store->setBusyTimeoutMs(50);
        RecordDatabase other;
        QVERIFY(other.open(m_folder + "/" + CollectionFiles::fileName("ebooks"), RecordDatabase::Durability::Full));
        // The transaction stays open and its put holds the write lock, which stands in for another
        // process until rollback() releases it and drops "held".
        QVERIFY(other.begin());
        QVERIFY(other.put("held", "x"));
        QSignalSpy problems(m_store.get(), &RecordStore::problem);
        QVERIFY(!await(m_store->collection("ebooks").put("k", 2)));
        QCoreApplication::processEvents();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().at(1).value<StoreProblem>(), StoreProblem::Locked);
        other.rollback();
        QVERIFY(await(m_store->collection("ebooks").put("k", 3)));
        QCOMPARE(await(m_store->collection("ebooks").get("k")).toInt(), 3);
    }

    // The callback receives the current values of the named keys and returns what each shall
    // become, with std::nullopt meaning removal. It works on what is stored at that moment, so no
    // other queued write falls between reading and writing.
    void editWritesAllOrNothing()
    {
        QVERIFY(await(m_store->collection("ebooks").put("a", 1)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot store"));
        QVERIFY(!await(m_store->edit("ebooks", {"a", "b"}, [](const QHash<QString, StoredValue> &current) {
            return QHash<QString, std::optional<QVariant>>{{"a", current.value("a").value().toInt() + 1},
                                                           {"b", QVariant::fromValue(QSize(1, 2))}};
        })));
        // The first edit would have made "a" 2, but "b" was a QSize that cannot be stored. The
        // value is still 1, so the storable half was not written either.
        QCOMPARE(await(m_store->collection("ebooks").get("a")).toInt(), 1);
        QVERIFY(await(m_store->edit("ebooks", {"a", "b"}, [](const QHash<QString, StoredValue> &current) {
            return QHash<QString, std::optional<QVariant>>{{"a", std::nullopt},
                                                           {"b", current.value("a").value().toInt() + 1}};
        })));
        QVERIFY(!await(m_store->collection("ebooks").get("a")).isValid());
        // "b" is computed from the old "a", 1 + 1 = 2, although the same edit removes "a".
        QCOMPARE(await(m_store->collection("ebooks").get("b")).toInt(), 2);
    }

    // The stored-page record names a page only once its image is written; pages named without an
    // image (an older record, or a lost image) are dropped when the record is read.
    void storedPagesNameOnlyPagesWithImages()
    {
        StoredPages pages(m_store.get());
        // One page out of ten gives a progress of 0.1. Empty image bytes, tried next, are refused
        // and add no page.
        const auto first = await(pages.storePage("bk", 3, QByteArray("webp-bytes"), 10));
        QVERIFY(first);
        QCOMPARE(first->dones(), QList<qint64>{3});
        QCOMPARE(first->progressOrZero(), 0.1);
        QVERIFY(!await(pages.storePage("bk", 4, QByteArray(), 10)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no stored image"));
        // Page 3 has an image and page 5 has none, so 5 is dropped with a warning and the result
        // still names just 3.
        const auto marked = await(pages.markStored("bk", {3, 5}, 10));
        QCOMPARE(marked->dones(), QList<qint64>{3});
        // Written past StoredPages to imitate a record that claims too much: pages 6 and 7 have no
        // image. Reading it must cut the list to 3 and work the progress out again, from 0.3 to
        // 0.1.
        QVERIFY(await(m_store->collection("ebooks").put(StoredPages::recordKey("bk"),
                                                        QVariant::fromValue(BookDownloadInfo({3, 6, 7}, 10, 0.3)))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without an image"));
        const auto read = await(pages.read("bk"));
        QCOMPARE(read->dones(), QList<qint64>{3});
        QCOMPARE(read->progressOrZero(), 0.1);
        // Reads the raw record again to show that the correction was saved and not merely applied
        // to the returned value.
        QCOMPARE(await(m_store->collection("ebooks").get(StoredPages::recordKey("bk"))).value<BookDownloadInfo>().dones(),
                 QList<qint64>{3});
    }

    // Two writers of the same record (the reader's page-by-page updates and the whole-book
    // download) never lose each other's pages.
    void storedPagesFromTwoWritersAllLand()
    {
        // Two separate objects over the same store, so nothing kept inside one of them can protect
        // the record from the other.
        StoredPages reader(m_store.get());
        StoredPages download(m_store.get());
        QList<QFuture<std::optional<BookDownloadInfo>>> steps;
        // Even pages go to download and odd ones to reader, all queued without waiting. If each
        // read the record and wrote it back in separate steps, one could overwrite the other's
        // page and fewer than 20 would remain.
        for (int page = 0; page < 20; ++page)
            steps.append((page % 2 ? reader : download).storePage("bk", page, QByteArray("img"), 20));
        for (auto &step : steps)
            await(step);
        const auto record = await(reader.read("bk"));
        QCOMPARE(record->dones().size(), 20);
        QCOMPARE(record->progressOrZero(), 1.0);
    }

    // A handle does not keep its store alive. Once the store is gone, calls on the handle still
    // return futures that finish, with false for a put and an invalid value for a get, so callers
    // need no check of their own first.
    void handleOutlivingItsStore()
    {
        RecordCollection c = m_store->collection("ebooks");
        m_store.reset();
        QVERIFY(!c.isValid());
        QVERIFY(!await(c.put("k", 1)));
        QVERIFY(!await(c.get("k")).isValid());
    }
};

// A console application is enough here: it supplies the event loop that await() and the callbacks
// depend on, without a display.
QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
