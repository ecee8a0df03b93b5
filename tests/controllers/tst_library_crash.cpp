// Storing a book survives being killed: a child process stores the demo book and is killed with
// SIGKILL at random moments; after each kill the store opens, the book shows as partly stored with
// a record that lists only pages whose image is there, and storing resumes to the end.

#include "virtual_wait.h"

#include "features/library/BookStorer.h"
#include "features/library/LibraryBookListModel.h"
#include "features/library/LibraryController.h"
#include "net/ServiceContext.h"
#include "records/BookDownloadInfo.h"
#include "storage/RecordStore.h"
#include "storage/StoredPages.h"
#include "support/StoreProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace pagora;

namespace {

// Serves both sides: the child stores in batches of this size, and the parent allows the record to
// trail the images by this many pages.
constexpr int kBatch = 2;
// Counts kills that were really sent. A round whose child ended by itself does not count, which is
// why the loop below has its own, larger limit on rounds.
constexpr int kKills = 22;

// The child: stores one book into the given folder and says when each batch lands.
int runChild()
{
    // The child gets its input through the environment that child() fills. Its exit code tells how
    // it went: 3 for a book entry that cannot be read, 4 for a failed store, 0 for success.
    const QString data = qEnvironmentVariable("PAGORA_CRASH_DATA");
    net::ServiceContext::instance().setBaseAddress(qEnvironmentVariable("PAGORA_CRASH_SERVICE"));
    const QString token = qEnvironmentVariable("PAGORA_CRASH_TOKEN");
    net::ServiceContext::instance().setTokenProvider([token] { return token; });
    net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("crash-test"); });
    const QJsonObject entry = QJsonDocument::fromJson(qgetenv("PAGORA_CRASH_BOOK")).object();
    const std::optional<records::LibraryBookModel> book = records::LibraryBookModel::fromJson(entry);
    if (!book)
        return 3;

    storage::RecordStore store;
    store.registerDefaultCodecs();
    store.open(data + QStringLiteral("/records"));
    library::LibraryBookListModel books;
    books.setBooks({*book});
    library::BookStorer storer(&books);
    storer.setRecordStore(&store);
    storer.setDocumentsPath(data + QStringLiteral("/documents"));
    storer.setBatchSize(kBatch);
    QObject::connect(&storer, &library::BookStorer::progressed, [] {
        // Standard output is buffered when it goes to a pipe. Without the flush the parent would
        // not learn of a batch in time, and a kill would lose the line.
        std::fputs("batch\n", stdout);
        std::fflush(stdout);
    });
    int code = 0;
    QObject::connect(&storer, &library::BookStorer::failed, [&code](const QString &, const QString &) { code = 4; });
    // A failure only sets the exit code above; it is the end of the storer's work that leaves the
    // event loop.
    QObject::connect(&storer, &library::BookStorer::ended, [] { QCoreApplication::quit(); });
    storer.initDownload(*book);
    QCoreApplication::exec();
    // Lets writes that are still queued reach the store before the process exits.
    store.waitForIdle();
    return code;
}

// Fetches the library list and returns its first entry. Missing JSON parts turn into empty values
// along the chain, so a failed request or an empty list comes back as an empty object, which
// initTestCase() checks.
QJsonObject firstLibraryBook(const QString &base, const QString &token)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(base + QStringLiteral("/api/library"))};
    request.setRawHeader("authorization", token.toUtf8());
    QNetworkReply *reply = manager.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(15000);
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return body.value(QStringLiteral("data")).toArray().first().toObject();
}

} // namespace

// Runs the service and starts this same program again and again as a child that stores one book
// into a shared temporary folder. After each child is gone, the parent opens the store it left
// behind, compares images with the record, and lets the next child carry on from there.
class TestLibraryCrash : public QObject
{
    Q_OBJECT

private:
    test::StoreProcess service;
    QTemporaryDir data;
    QString token;
    QJsonObject book;

    // Starts the running executable again with the marker variable that makes main() take the
    // child's path. The environment has to be in place before start(), and the caller deletes the
    // process.
    QProcess *child()
    {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PAGORA_CRASH_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("PAGORA_CRASH_DATA"), data.path());
        env.insert(QStringLiteral("PAGORA_CRASH_SERVICE"), service.baseUrl());
        env.insert(QStringLiteral("PAGORA_CRASH_TOKEN"), token);
        env.insert(QStringLiteral("PAGORA_CRASH_BOOK"), QString::fromUtf8(QJsonDocument(book).toJson(QJsonDocument::Compact)));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), {});
        return process;
    }

    // What the next start finds: the record, and the pages whose image is stored.
    void inspect(QList<int> *recorded, QList<int> *present, bool *readable)
    {
        // A local store, closed again on return, so the parent does not hold it while the next
        // child works.
        storage::RecordStore store;
        store.registerDefaultCodecs();
        store.open(data.path() + QStringLiteral("/records"));
        const QString bookToken = book.value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString();
        // A lookup with a status keeps a missing record apart from a damaged one: after a very
        // early kill there may be no record yet, and that still counts as readable.
        QFuture<storage::StoredValue> record = store.lookup(QStringLiteral("ebooks"), storage::StoredPages::recordKey(bookToken));
        QFuture<QStringList> keys = store.keys(storage::StoredPages::imagesCollection(bookToken));
        store.waitForIdle();
        *readable = record.result().status() != storage::StoredValue::Status::Damaged
            && record.result().status() != storage::StoredValue::Status::Failed;
        recorded->clear();
        if (record.result().found()) {
            const QList<qint64> dones = record.result().value().value<records::BookDownloadInfo>().dones();
            for (qint64 p : dones)
                recorded->append(int(p));
        }
        present->clear();
        // The page number is the part after the last dash, so "x-12" gives 12 even if the token
        // before it contains dashes.
        for (const QString &key : keys.result())
            present->append(key.section(QLatin1Char('-'), -1).toInt());
        // Sorted so that the two lists can be compared directly at the end.
        std::sort(recorded->begin(), recorded->end());
        std::sort(present->begin(), present->end());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(service.start());
        token = service.signInDemo();
        QVERIFY(!token.isEmpty());
        book = firstLibraryBook(service.baseUrl(), token);
        QVERIFY(!book.isEmpty());
        QVERIFY(QDir().mkpath(data.path() + QStringLiteral("/documents")));
    }

    void killedAtRandomItResumesToTheEnd()
    {
        const int pages = book.value(QStringLiteral("book")).toObject().value(QStringLiteral("pages_count")).toInt();
        QVERIFY(pages > 0);
        // The fixed seed repeats the same series of waits in each run, though the exact moment of
        // a kill still depends on how fast the child gets on.
        QRandomGenerator random(20261214);
        int kills = 0;
        int lastStored = 0;
        for (int round = 0; round < 200 && kills < kKills; ++round) {
            QProcess *process = child();
            QVERIFY(process->waitForStarted());
            // Somewhere between before the first batch and after several.
            const int batches = int(random.bounded(4));
            const int extraMs = int(random.bounded(40));
            bool ended = false;
            int seen = 0;
            while (seen < batches) {
                if (!process->waitForReadyRead(10000)) {
                    // Silence has two causes: the child is done, which needs no kill, or it is
                    // stuck, in which case it is killed below like the others.
                    ended = process->state() == QProcess::NotRunning;
                    break;
                }
                // One read can bring several lines, so the reports are counted and may go past the
                // number waited for.
                seen += int(process->readAllStandardOutput().count("batch"));
            }
            if (!ended && process->state() == QProcess::Running) {
                QTest::qWait(extraMs);
                process->kill(); // SIGKILL
                ++kills;
            }
            // The child has to be gone before its store is opened for inspection.
            process->waitForFinished(10000);
            delete process;

            QList<int> recorded;
            QList<int> present;
            bool readable = false;
            inspect(&recorded, &present, &readable);
            QVERIFY2(readable, "the record is readable after the kill");
            // The record never names a page whose image is missing, and trails the images by at most
            // the batch that was being recorded.
            for (int page : recorded)
                QVERIFY2(present.contains(page), qPrintable(QStringLiteral("page %1 recorded without image").arg(page)));
            // Images land before the record names them. With 8 images and 6 recorded pages the gap
            // is one batch of 2, the most that a kill may leave.
            QVERIFY(present.size() - recorded.size() <= kBatch);
            // A kill must not cost pages that an earlier round had already stored.
            QVERIFY(present.size() >= lastStored);
            lastStored = int(present.size());
            if (present.size() == pages) {
                // Fully stored: start over so the kills keep landing in the middle.
                QVERIFY(QDir(data.path() + QStringLiteral("/records")).removeRecursively());
                // The next child begins with an empty store, so the comparison with earlier rounds
                // begins again from 0.
                lastStored = 0;
            }
        }
        QVERIFY(kills >= kKills);

        // The last start runs to the end.
        QProcess *process = child();
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitCode(), 0);
        delete process;
        QList<int> recorded;
        QList<int> present;
        bool readable = false;
        inspect(&recorded, &present, &readable);
        // The resumed run must also record the images that a kill left unrecorded, so the gap
        // allowed above is gone here, and so are files left in the documents folder by killed
        // children.
        QCOMPARE(present.size(), pages);
        QCOMPARE(recorded, present);
        QCOMPARE(QDir(data.path() + QStringLiteral("/documents")).entryList(QDir::Files), QStringList());
    }
};

int main(int argc, char *argv[])
{
    // Created before the branch, because the child's event loop needs the application object as
    // much as the tests do. The child returns before QtTest is reached.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PAGORA_CRASH_CHILD"))
        return runChild();
    TestLibraryCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_library_crash.moc"
