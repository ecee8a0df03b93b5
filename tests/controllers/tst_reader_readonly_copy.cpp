// A book's local copy that cannot be written (its collection file turned read-only while the
// reader is open): a highlight made then is drawn, reaches the service, takes the service's
// token, and the user is told at that moment that the device could not keep it.

#include "tst_reader_support.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderSelection.h"
#include "shell/ToastModel.h"
#include "storage/CollectionFiles.h"
#include "storage/RecordStore.h"
#include "features/reader/opening/ReaderOpening.h"
#include "net/ServiceContext.h"

#include <QSignalSpy>
#include "support/QmlTestMain.h"

using namespace pagora;
using pagora::reader::ReaderController;

// Drives a live reader against the running service and the collection file on disk, then breaks
// that file in two ways. One test withdraws write permission and follows a highlight through the
// toast, the service and the drawn page; the other overwrites part of the file, points the client
// at a dead address and expects the opening to fail. Both first open the book normally and wait
// until it has settled, so a stored copy exists to break. The collection has to be closed before
// its file is touched, and cleanup gives back the permissions before the fixture ends.
class TestReaderReadOnlyCopy : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;
    QStringList m_toasts;
    // Kept so cleanup can disconnect it. The toast model is shared and this object outlives a
    // single test, so leftover connections would record each toast several times.
    QMetaObject::Connection m_toastWatch;
    // Path of the file to make writable again; empty while no test has changed permissions.
    QString m_readOnly;

    // Waits up to 30 seconds until neither the sync nor the reader's own annotation requests are
    // busy. Both are checked because either can still be working when the other is idle.
    bool settled(ReaderController *reader)
    {
        return f.settle([reader] {
            return reader::AnnotationSync::instance()->activity() == 0 && reader->annotations()->pendingRequests() == 0;
        }, 30000);
    }

    // Counts the book's annotations on the service whose properties equal the given object
    // exactly. Matching by position rather than token is needed because the highlight's token
    // changes on the way. A reply that is not an array counts as 0.
    int onServiceAt(const QString &bookToken, const QJsonObject &where)
    {
        int count = 0;
        const QJsonDocument list = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + bookToken
                                                       + QStringLiteral("/annotations"),
                                                   "GET", {}, f.token);
        for (const QJsonValue &v : list.array())
            count += v.toObject().value(QStringLiteral("properties")).toObject() == where ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase() { QVERIFY2(f.start(), "pagora-store with a signed-in demo user"); }
    void init()
    {
        f.beginTest();
        m_toasts.clear();
        // The model also signals when a toast disappears, so only visible states are recorded.
        m_toastWatch = connect(shell::ToastModel::instance(), &shell::ToastModel::changed, this, [this] {
            if (shell::ToastModel::instance()->isVisible())
                m_toasts.append(shell::ToastModel::instance()->text());
        });
    }
    void cleanup()
    {
        disconnect(m_toastWatch);
        // Runs even when a check failed halfway, so the fixture is not left with a file it cannot
        // write to.
        if (!m_readOnly.isEmpty())
            QFile::setPermissions(m_readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_readOnly.clear();
        f.endTest();
    }

    void aHighlightThatCannotBeKeptReachesTheServiceAndIsTold()
    {
        const QJsonObject entry = f.library.first();
        const QString bookToken = test::ReaderFixture::bookToken(entry);
        auto *reader = new ReaderController();
        reader->setRouteArguments({{QStringLiteral("book"), entry.toVariantMap()}});
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        QVERIFY(f.waitFor([reader] { return reader->opening()->state() == QLatin1String("success") && reader->layout()->isLaidOut(0); }));
        QVERIFY(settled(reader));

        // The collection's file turns read-only; the store finds out at its next write.
        storage::RecordStore *records = reader::ReaderStore::instance()->records();
        // A handle opened earlier would stay writable after the permission change. Closing forces
        // the next write to open the file again and meet the refusal.
        QFuture<bool> closed = records->closeCollection(QStringLiteral("ebooks"));
        QVERIFY(f.settle([&closed] { return closed.isFinished(); }));
        // Remembered before the permissions change, so cleanup can undo it whatever fails
        // afterwards.
        m_readOnly = f.dataDir->filePath(storage::CollectionFiles::fileName(QStringLiteral("ebooks")));
        QVERIFY(QFile::setPermissions(m_readOnly, QFileDevice::ReadOwner));
        // This write must come back false, which proves the file really refuses writes before the
        // highlight is made.
        QFuture<bool> refused = records->put(QStringLiteral("ebooks"), QStringLiteral("last-page-") + bookToken, qint64(1));
        QVERIFY(f.settle([&refused] { return refused.isFinished(); }));
        QVERIFY(!refused.result());
        f.pump(3000); // the message about the collection has come and gone
        m_toasts.clear();

        const QVariantList words = reader->layout()->wordsByPage(0);
        QVERIFY(words.size() >= 3);
        reader->selection()->setSelectionColor(0xffffeb3b);
        reader->annotations()->highlight(words.at(0).toMap(), words.at(2).toMap());
        // Read before the event loop runs again, so the annotation still has its temporary token.
        // The copy also keeps the properties for finding it on the service later.
        const QVariantMap made = reader->annotations()->allAnnotations().constLast().toMap();
        QVERIFY(core::TemporaryToken::looksTemporary(made.value(QStringLiteral("token")).toString()));
        QVERIFY(settled(reader));

        // Told at the moment it happened.
        const QString told = QString::fromUtf8(reader::AnnotationSync::kNotKeptMessage);
        QVERIFY2(std::any_of(m_toasts.cbegin(), m_toasts.cend(), [&told](const QString &t) { return t.trimmed() == told; }),
                 qPrintable(m_toasts.join(u'|')));
        // On the service, once.
        const QJsonObject where = QJsonObject::fromVariantMap(made.value(QStringLiteral("properties")).toMap());
        // 0 would mean the highlight never arrived, 2 that it was sent twice.
        QCOMPARE(onServiceAt(bookToken, where), 1);
        // Drawn under the service's token.
        const QString now = reader->annotations()->allAnnotations().constLast().toMap().value(QStringLiteral("token")).toString();
        QVERIFY(!now.isEmpty());
        QVERIFY(!core::TemporaryToken::looksTemporary(now));
        bool drawn = false;
        // The page keeps its own list of annotations, so the new token must have arrived there
        // too, not just in the overall list.
        for (const QVariant &a : reader->getPaperController(0)->pageAnnotations())
            drawn = drawn || a.toMap().value(QStringLiteral("token")).toString() == now;
        QVERIFY(drawn);
    }

    // The e-books collection damaged while no service can be reached: the stored book cannot be
    // opened, and the reader says so instead of waiting for ever.
    void aDamagedCollectionOfflineSaysTheBookCannotBeOpened_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::newRow("its header") << qint64(0);
        QTest::newRow("its inner pages") << qint64(8192);
    }

    void aDamagedCollectionOfflineSaysTheBookCannotBeOpened()
    {
        QFETCH(qint64, at);
        const QJsonObject entry = f.library.first();
        ReaderController *first = f.openBook(entry);
        QVERIFY(f.waitFor([first] { return first->opening()->state() == QLatin1String("success"); }));
        QVERIFY(settled(first));
        f.closeBook();
        storage::RecordStore *records = reader::ReaderStore::instance()->records();
        QFuture<bool> closed = records->closeCollection(QStringLiteral("ebooks"));
        QVERIFY(f.settle([&closed] { return closed.isFinished(); }));
        const QString path = f.dataDir->filePath(storage::CollectionFiles::fileName(QStringLiteral("ebooks")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Keeps the damage inside the existing file. For offset 8192 the file must exceed 24576
        // bytes, and the 16384 bytes written cover 8192 to 24575; at offset 0 only the first 4096
        // are overwritten.
        QVERIFY(file.size() > at + 16384);
        file.seek(at);
        file.write(QByteArray(at ? 16384 : 4096, '\x5a'));
        file.close();
        // A write-ahead log left beside the file could supply intact pages in place of the damaged
        // ones.
        QFile::remove(path + QStringLiteral("-wal"));

        reader::ReaderAccount::instance()->setConnected(false);
        const QString service = net::ServiceContext::instance().baseAddress();
        QVERIFY(net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9")));
        ReaderController *reader = f.openBook(entry);
        QSignalSpy failed(reader->opening(), &reader::ReaderOpening::openFailed);
        const bool told = f.waitFor([&failed] { return !failed.isEmpty(); }, 30000);
        // Address and connection state are shared by the whole process. They are restored before
        // the result is checked, because a failing QVERIFY leaves the function at once.
        net::ServiceContext::instance().setBaseAddress(service);
        reader::ReaderAccount::instance()->setConnected(true);
        QVERIFY(told);
        QCOMPARE(reader->opening()->state(), QStringLiteral("error"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it.
PAGORA_TEST_MAIN(TestReaderReadOnlyCopy)
#include "tst_reader_readonly_copy.moc"
