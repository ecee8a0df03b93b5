// Order of the record store's reads and writes: whatever the caller does not wait for still takes
// effect in the order it was asked for, per key and across collections, and asking never blocks
// the calling thread.
#include "records/BookDownloadInfo.h"
#include "records/EbookImages.h"
#include "storage/PgDb.h"
#include "storage/RecordStore.h"
#include "storage/ValueWriter.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagora::records;
using namespace pagora::storage;

namespace {

// A value whose encoding holds the store's worker until the test lets it go, so a test can queue
// work behind it and look at the queue from the outside.
struct Gate
{
    int id = 0;
};

QSemaphore gateEntered;
QSemaphore gateOpen;

class GateCodec : public RecordCodec
{
public:
    int typeId() const override { return 90; }
    QString name() const override { return QStringLiteral("GateCodec"); }
    QMetaType metaType() const override { return QMetaType::fromType<Gate>(); }
    void write(ValueWriter &out, const QVariant &) const override
    {
        gateEntered.release();
        // Bounded, so a broken store fails the test instead of hanging it.
        gateOpen.tryAcquire(1, 20000);
        out.beginRecord(0);
    }
    QVariant read(ValueReader &) const override { return QVariant::fromValue(Gate{}); }
};

template <typename T>
T await(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    if (!future.isFinished() && !finished.wait(30000))
        qFatal("store operation did not finish");
    return future.result();
}

// The value of round r, key k, version v, in one of several kinds (sizes differ so that encoding
// and writing take different times).
QVariant versionValue(int round, int key, int version)
{
    switch ((round + key) % 4) {
    case 0:
        return QVariant::fromValue<qint64>(round * 1000 + key * 10 + version);
    case 1:
        return QStringLiteral("r%1-k%2-v%3").arg(round).arg(key).arg(version);
    case 2:
        return QVariant::fromValue(BookDownloadInfo({round, key, version}, 300, version / 3.0));
    default:
        return QVariant::fromValue(EbookImages(QByteArray(1024 * (1 + version * (key + 1)), char('a' + version))
                                               + QByteArray::number(round)));
    }
}

bool sameValue(const QVariant &got, const QVariant &expected)
{
    if (expected.metaType() == QMetaType::fromType<BookDownloadInfo>())
        return got.metaType() == expected.metaType() && got.value<BookDownloadInfo>() == expected.value<BookDownloadInfo>();
    if (expected.metaType() == QMetaType::fromType<EbookImages>())
        return got.metaType() == expected.metaType()
            && got.value<EbookImages>().bytes() == expected.value<EbookImages>().bytes();
    return got == expected;
}

} // namespace

class TestRecordOrder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<RecordStore> m_store;

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_store = std::make_unique<RecordStore>();
        m_store->registerDefaultCodecs();
        QVERIFY(m_store->registerCodec(std::make_shared<GateCodec>()));
        QVERIFY(await(m_store->open(m_root.path() + QStringLiteral("/s") + QString::number(QRandomGenerator::global()->generate()))));
    }

    void cleanup()
    {
        gateOpen.release(4);
        m_store.reset();
        gateOpen.acquire(gateOpen.available());
        gateEntered.acquire(gateEntered.available());
    }

    void unwaitedWritesTakeEffectInOrder_data()
    {
        QTest::addColumn<QStringList>("collections");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("keys");
        QTest::newRow("one collection") << QStringList{QStringLiteral("ebooks")} << 300 << 4;
        QTest::newRow("page images") << QStringList{QStringLiteral("ebook-imagesabc")} << 200 << 3;
        QTest::newRow("several collections")
            << QStringList{QStringLiteral("ebooks"), QStringLiteral("ebook-imagesabc"), QStringLiteral("auth")} << 150
            << 3;
    }

    // put v1, v2, v3 then get → v3; put, remove, get → absent; nothing waited for in between.
    void unwaitedWritesTakeEffectInOrder()
    {
        QFETCH(QStringList, collections);
        QFETCH(int, rounds);
        QFETCH(int, keys);

        struct Check
        {
            QFuture<StoredValue> read;
            QVariant expected; // invalid: the key must be absent
            QString where;
        };
        QList<Check> checks;
        for (int round = 0; round < rounds; ++round) {
            for (int key = 0; key < keys; ++key) {
                // A fresh handle every time: order must not depend on reusing one.
                const QString name = collections.at((round + key) % collections.size());
                const QString k = QStringLiteral("key-") + QString::number(key);
                for (int version = 1; version <= 3; ++version)
                    m_store->collection(name).put(k, versionValue(round, key, version));
                checks.append({m_store->collection(name).lookup(k), versionValue(round, key, 3),
                               QStringLiteral("%1/%2 round %3").arg(name, k).arg(round)});

                const QString gone = QStringLiteral("gone-") + QString::number(key);
                m_store->collection(name).put(gone, versionValue(round, key, 1));
                m_store->collection(name).remove(gone);
                checks.append({m_store->collection(name).lookup(gone), QVariant(),
                               QStringLiteral("%1/%2 round %3").arg(name, gone).arg(round)});
            }
        }
        await(checks.constLast().read);
        for (const Check &c : std::as_const(checks)) {
            QVERIFY2(c.read.isFinished(), qPrintable(c.where));
            const StoredValue got = c.read.result();
            if (!c.expected.isValid()) {
                QVERIFY2(got.status() == StoredValue::Status::Absent, qPrintable(c.where + QStringLiteral(": still there")));
            } else {
                QVERIFY2(got.found(), qPrintable(c.where + QStringLiteral(": missing")));
                QVERIFY2(sameValue(got.value(), c.expected), qPrintable(c.where + QStringLiteral(": old value")));
            }
        }
    }

    // The reader's layer over the store keeps the same order.
    void pgDbKeepsTheOrder()
    {
        PgDb db(m_store.get());
        QList<QFuture<QVariant>> reads;
        for (int round = 0; round < 300; ++round) {
            db.put(QStringLiteral("ebooks"), QStringLiteral("last-page-abc"), round);
            db.put(QStringLiteral("ebooks"), QStringLiteral("last-page-abc"), round + 1);
            reads.append(db.get(QStringLiteral("ebooks"), QStringLiteral("last-page-abc")));
        }
        await(reads.constLast());
        for (int round = 0; round < reads.size(); ++round) {
            QVERIFY(reads.at(round).isFinished());
            QCOMPARE(reads.at(round).result().toLongLong(), qint64(round + 1));
        }
    }

    // Closing a collection between writes and reads reopens it behind the queued work.
    void closeBetweenWritesAndReads()
    {
        RecordCollection ebooks = m_store->collection(QStringLiteral("ebooks"));
        QList<QFuture<QVariant>> reads;
        for (int round = 0; round < 100; ++round) {
            ebooks.put(QStringLiteral("k"), round);
            ebooks.close();
            reads.append(ebooks.get(QStringLiteral("k")));
        }
        await(reads.constLast());
        for (int round = 0; round < reads.size(); ++round) {
            QVERIFY(reads.at(round).isFinished());
            QCOMPARE(reads.at(round).result().toLongLong(), qint64(round));
        }
    }

    // While the worker is held, asking returns at once (nothing waits on the caller's thread) and
    // nothing asked later has run; once released, everything runs in order.
    void askingNeverWaits()
    {
        RecordCollection ebooks = m_store->collection(QStringLiteral("ebooks"));
        QFuture<bool> held = ebooks.put(QStringLiteral("gate"), QVariant::fromValue(Gate{1}));
        QVERIFY(gateEntered.tryAcquire(1, 20000));

        QElapsedTimer clock;
        clock.start();
        QList<QFuture<bool>> writes;
        QList<QFuture<QVariant>> reads;
        for (int i = 0; i < 500; ++i) {
            writes.append(ebooks.put(QStringLiteral("k"), i));
            reads.append(ebooks.get(QStringLiteral("k")));
        }
        QFuture<bool> removed = ebooks.remove(QStringLiteral("k"));
        QFuture<QVariant> afterRemove = ebooks.get(QStringLiteral("k"));
        const qint64 askingMs = clock.elapsed();
        QVERIFY(!held.isFinished());
        for (const auto &w : std::as_const(writes))
            QVERIFY(!w.isFinished());
        // Generous: it is the absence of a wait on the worker (held for up to 20 s) that counts.
        QVERIFY2(askingMs < 5000, qPrintable(QString::number(askingMs)));

        gateOpen.release();
        QVERIFY(await(held));
        QVERIFY(!await(afterRemove).isValid());
        QVERIFY(removed.result());
        for (int i = 0; i < reads.size(); ++i) {
            QVERIFY(reads.at(i).isFinished());
            QCOMPARE(reads.at(i).result().toLongLong(), qint64(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordOrder)
#include "tst_recordorder.moc"
