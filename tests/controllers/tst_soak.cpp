// A seeded soak: paging through a book, annotating another and storing it for offline reading
// (paused and resumed) while pagora-store's faults switch at random (500, 401, 5 s of latency, cut
// bodies, no service at all). At the end, with the service well again, every change reaches it:
// the local annotation copy and the service hold the same annotations, each once, the stored book
// is whole, and no page is left loading for ever.
//
// PAGORA_SOAK_STEPS (default 200), PAGORA_SOAK_SEED (default a fixed one, printed) and
// PAGORA_SOAK_SECONDS (a run for a time instead of a number of steps) shape the run;
// scripts/soak.sh runs it for minutes.
#include "tst_reader_support.h"
#include "annotation_places.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/view/PaperController.h"
#include "features/library/BookStorer.h"
#include "features/library/LibraryBookListModel.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "records/BookDownloadInfo.h"
#include "records/LibraryBookModel.h"
#include "storage/RecordStore.h"
#include "storage/StoredPages.h"

#include <QDir>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <limits>

using namespace pagora;
using records::AnnotaionModel;
using test::newAnnotation;
using test::placeOf;

namespace {

enum class Fault { None, Status500, Status401, Latency, Cut, NoService };

const char *nameOf(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::Status500: return "500";
    case Fault::Status401: return "401";
    case Fault::Latency: return "latency";
    case Fault::Cut: return "cut";
    case Fault::NoService: return "no service";
    }
    return "?";
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;
    QList<AnnotaionModel> m_list;
    QString m_annotated;

    void setFault(Fault fault)
    {
        f.store->clearFaults();
        f.store->setLatency(0);
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        switch (fault) {
        case Fault::None: break;
        case Fault::Status500: f.store->forceStatus(QStringLiteral("^/api/"), 500); break;
        case Fault::Status401: f.store->forceStatus(QStringLiteral("^/api/e-books/.*/annotations"), 401); break;
        case Fault::Latency: f.store->setLatency(5000); break;
        case Fault::Cut: f.store->cutBody(QStringLiteral(".")); break;
        // Nothing listens there.
        case Fault::NoService: net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9")); break;
        }
    }

    QHash<QString, int> serviceCount()
    {
        QHash<QString, int> count;
        const QJsonArray list = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + m_annotated
                                                    + QStringLiteral("/annotations"),
                                                "GET", {}, f.token)
                                    .array();
        for (const QJsonValue &v : list)
            ++count[placeOf(v.toObject())];
        return count;
    }

    // Adds or removes one annotation of the annotated book, as the reader does.
    void annotate(QRandomGenerator &rng)
    {
        std::optional<QVariantMap> op;
        if (m_list.isEmpty() || rng.bounded(100) < 70) {
            QSet<QString> taken;
            for (const AnnotaionModel &a : std::as_const(m_list))
                taken.insert(a.token().value_or(QString()));
            const AnnotaionModel a = newAnnotation(core::TemporaryToken::make(taken), 424242, rng.bounded(1000000000));
            m_list.append(a);
            op = reader::PendingAnnotations::addOp(a);
        } else {
            const AnnotaionModel a = m_list.takeAt(int(rng.bounded(int(m_list.size()))));
            op = reader::PendingAnnotations::removeOp(a.token().value_or(QString()), 0);
        }
        QFuture<bool> saved = reader::AnnotationSync::instance()->save(m_annotated, m_list, op);
        QVERIFY(f.settle([&] { return saved.isFinished(); }));
        QVERIFY(saved.result());
        reader::AnnotationSync::instance()->flush(m_annotated);
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init() { f.beginTest(); }
    void cleanup()
    {
        setFault(Fault::None);
        f.endTest();
    }

    void pagingAndAnnotatingWhileTheServiceMisbehaves()
    {
        const quint32 seed = qEnvironmentVariableIsSet("PAGORA_SOAK_SEED") ? qEnvironmentVariable("PAGORA_SOAK_SEED").toUInt()
                                                                            : 20270103u;
        // The suite's run is a number of steps, so that its seed gives the same run on any machine;
        // scripts/soak.sh runs for a time instead (the steps then come as fast as the machine goes).
        const bool timed = qEnvironmentVariableIsSet("PAGORA_SOAK_SECONDS");
        const int seconds = timed ? qEnvironmentVariableIntValue("PAGORA_SOAK_SECONDS") : 600;
        const int maxSteps = qEnvironmentVariableIsSet("PAGORA_SOAK_STEPS") ? qEnvironmentVariableIntValue("PAGORA_SOAK_STEPS")
                             : timed                                      ? std::numeric_limits<int>::max()
                                                                          : 200;
        if (timed)
            qInfo("soak: seed %u, %d s", seed, seconds);
        else
            qInfo("soak: seed %u, %d steps", seed, maxSteps);
        QRandomGenerator rng(seed);
        QVERIFY(f.library.size() >= 2);
        m_annotated = f.bookToken(f.library.first()); // bought for good: its annotations are accepted
        auto *sync = reader::AnnotationSync::instance();
        connect(sync, &reader::AnnotationSync::annotationConfirmed, this,
                [this](const QString &, const QString &id, const QVariantMap &confirmed) {
                    for (AnnotaionModel &a : m_list) {
                        if (a.token() == id)
                            a = a.withToken(confirmed.value(QStringLiteral("token")).toString());
                    }
                });
        connect(sync, &reader::AnnotationSync::annotationRefused, this, [this](const QString &, const QString &id) {
            m_list.removeIf([&](const AnnotaionModel &a) { return a.token() == id; });
        });

        reader::ReaderController *reader = f.openBook(f.library.at(1));
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success"); }, 20000));
        const int pages = reader->opening()->pagesCount();
        QVERIFY(pages > 1);

        // Storing the annotated book, into a record store of its own.
        QTemporaryDir storeDir;
        QVERIFY(QDir().mkpath(storeDir.filePath(QStringLiteral("documents"))));
        storage::RecordStore records;
        records.registerDefaultCodecs();
        records.open(storeDir.filePath(QStringLiteral("records")));
        const std::optional<records::LibraryBookModel> storedBook = records::LibraryBookModel::fromJson(f.library.first());
        QVERIFY(storedBook);
        library::LibraryBookListModel books;
        books.setBooks({*storedBook});
        library::BookStorer storer(&books);
        storer.setRecordStore(&records);
        storer.setDocumentsPath(storeDir.filePath(QStringLiteral("documents")));
        storer.setBatchSize(2);
        bool storing = false;
        // "ended" comes for a book stored whole, paused or failed alike.
        connect(&storer, &library::BookStorer::ended, this, [&](const QString &) { storing = false; });
        connect(&storer, &library::BookStorer::failed, this, [&](const QString &, const QString &) { storing = false; });

        QHash<QString, int> steps;
        QElapsedTimer clock;
        clock.start();
        Fault fault = Fault::None;
        for (int step = 0; step < maxSteps && clock.elapsed() < qint64(seconds) * 1000; ++step) {
            const quint32 roll = rng.bounded(100);
            if (roll < 8) {
                if (storing) {
                    storer.pauseDownload(m_annotated);
                    storing = false;
                    ++steps[QStringLiteral("storing paused")];
                } else {
                    storer.initDownload(*storedBook);
                    storing = true;
                    ++steps[QStringLiteral("storing started")];
                }
            } else if (roll < 20) {
                fault = Fault(rng.bounded(6));
                setFault(fault);
                ++steps[QStringLiteral("fault ") + QLatin1String(nameOf(fault))];
            } else if (roll < 50) {
                reader->onPageChanged(int(rng.bounded(pages)));
                ++steps[QStringLiteral("page")];
            } else {
                annotate(rng);
                if (QTest::currentTestFailed())
                    return;
                ++steps[QStringLiteral("annotation")];
            }
            f.pump(int(rng.bounded(50, 400)));
            // At a reader's pace: what the last step sent is answered (or refused) first.
            f.settle([&] { return sync->activity() == 0; }, 300);
        }
        QStringList counted;
        for (auto it = steps.cbegin(); it != steps.cend(); ++it)
            counted << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
        counted.sort();
        qInfo("soak: %s", qPrintable(counted.join(QStringLiteral(", "))));

        // The service is well again: everything pending goes out, and the pages settle.
        setFault(Fault::None);
        bool drained = false;
        for (int attempt = 0; attempt < 40 && !drained; ++attempt) {
            QFuture<bool> flushed = sync->flush(m_annotated);
            // Requests from the fault phases may still wait for their (virtual) time limits.
            QVERIFY2(f.waitFor([&] { return flushed.isFinished(); }, 600000),
                     qPrintable(QStringLiteral("a flush did not finish (%1 steps in flight)").arg(sync->activity())));
            drained = flushed.result();
            f.pump(500);
        }
        QVERIFY2(drained, "the pending changes did not all reach the service");
        QVERIFY(f.waitFor([&] { return sync->activity() == 0; }, 600000));

        QFuture<reader::AnnotationSync::Loaded> loaded = sync->load(m_annotated);
        QVERIFY(f.settle([&] { return loaded.isFinished(); }));
        QVERIFY(loaded.result().pending.isEmpty());
        QSet<QString> local;
        for (const QVariant &v : loaded.result().localCopy.value().toList())
            local.insert(placeOf(v.value<AnnotaionModel>()));
        QSet<QString> mine;
        for (const AnnotaionModel &a : std::as_const(m_list))
            mine.insert(placeOf(a));
        QCOMPARE(local, mine);
        const QHash<QString, int> remote = serviceCount();
        QSet<QString> remoteMine;
        for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String("424242:")))
                continue;
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("on the service %1 times: %2").arg(it.value()).arg(it.key())));
            remoteMine.insert(it.key());
        }
        QCOMPARE(remoteMine, local);

        // The book is stored whole once the service lets it (a last pause may still wind down).
        const int storedPages = f.library.first().value(QStringLiteral("book")).toObject().value(QStringLiteral("pages_count")).toInt();
        static_cast<void>(f.waitFor([&] { return !storing; }, 600000));
        int recorded = 0;
        qsizetype present = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            QFuture<storage::StoredValue> record = records.lookup(QStringLiteral("ebooks"), storage::StoredPages::recordKey(m_annotated));
            QFuture<QStringList> images = records.keys(storage::StoredPages::imagesCollection(m_annotated));
            QVERIFY(f.settle([&] { return record.isFinished() && images.isFinished(); }));
            recorded = record.result().found() ? int(record.result().value().value<records::BookDownloadInfo>().dones().size()) : 0;
            present = images.result().size();
            if (recorded == storedPages)
                break;
            storer.initDownload(*storedBook);
            storing = true;
            QVERIFY2(f.waitFor([&] { return !storing; }, 600000), "storing the book did not end");
        }
        QCOMPARE(recorded, storedPages);
        QCOMPARE(present, qsizetype(storedPages));

        // No page waits for ever: each one is shown, failed, or not asked for.
        reader->onPageChanged(0);
        QVERIFY(f.waitFor([&] {
            for (int page = 0; page < pages; ++page) {
                const reader::PaperController *paper = reader->getPaperController(page);
                if (paper && paper->imageStatus() == QLatin1String("downloading"))
                    return false;
            }
            return true;
        }, 60000));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
