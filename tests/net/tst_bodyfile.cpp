// A GET whose body goes to a file as it arrives: every byte in order in the file and none in the
// answer, a body past its cap stopped with nothing kept, an error's body kept in memory, a file
// that cannot be written said so, a cancelled download leaving nothing behind.

#include "TestDescription.h"
#include "net/ServiceContext.h"
#include "net/failures/Failures.h"
#include "support/Await.h"
#include "support/MiniHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora::net;
using pagora::test::MiniHttpServer;
using pagora::test::await;

namespace {

// Repeatable bytes from 0 to 250. The i / 4096 term shifts the pattern by one in each 4096-byte
// block, so a lost or swapped block shows up: byte 0 is 0, while byte 4096 is 222 and not the 221
// that i * 31 alone would give. The largest size used here, about 25 million, keeps i * 31 within
// int.
QByteArray payloadOf(int size)
{
    QByteArray payload(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        payload[i] = char((i * 31 + i / 4096) % 251);
    return payload;
}

// A file that can't be opened reads as empty, just like an empty file, so callers also check
// leftovers() to know that the file exists.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests set the server's answer before the request goes out, then look at the result and at
// the names left in the folder. A body that is too long or can't be written still gives an ok
// result; only bodyFile() tells the cases apart.
class TestBodyFile : public QObject
{
    Q_OBJECT

    MiniHttpServer m_server;
    // Replaced in init(), which deletes the earlier folder with its files, so leftovers() sees one
    // test's files only.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString target() const { return m_dir->filePath(QStringLiteral("book-a")); }
    // Hidden files count too, so a partial file under a dotted name would be noticed.
    QStringList leftovers() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

    // Blocks until the answer is there. A maxBytes of 0 sets no cap: the tests pass it with a 24
    // MiB body and expect the whole of it.
    Result<ApiResponse> fetch(qint64 maxBytes, const QString &path, const std::optional<CancelToken> &cancel = {})
    {
        TestDescription description(m_server.baseUrl(), QStringLiteral("/zip/download"));
        description.setResponseType(ResponseType::bytes);
        description.setBodyFile(path, maxBytes);
        if (cancel)
            description.setCancelToken(*cancel);
        return await(description.request());
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_server.clear();
        // The cancel test turns holding on; left on, it would stall the requests of a test that
        // runs after it.
        m_server.setHold(false);
        m_dir = std::make_unique<QTemporaryDir>();
        // The context is shared by the whole process, so it is reset before the address of this
        // server is set.
        ServiceContext::instance().reset();
        QVERIFY(ServiceContext::instance().setBaseAddress(m_server.baseUrl()));
    }

    void bodyGoesToTheFileWholeAndInOrder_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 1000;
        // 262145 bytes, one past 256 KiB, so a last piece of a single byte must not be lost.
        QTest::newRow("one piece and a byte") << 256 * 1024 + 1;
        QTest::newRow("a book's size") << (24 << 20) + 7;
    }

    void bodyGoesToTheFileWholeAndInOrder()
    {
        QFETCH(int, size);
        const QByteArray payload = payloadOf(size);
        m_server.respondWith(200, payload, "application/zip");
        const Result<ApiResponse> answer = fetch(0, target());
        QVERIFY(answer.isOk());
        QCOMPARE(answer.value().bodyFile(), BodyFileState::written);
        QVERIFY(answer.value().bytes().isEmpty());
        QVERIFY(contentOf(target()) == payload);
        // For the empty row this is the real proof: a file of no bytes must still be created.
        QCOMPARE(leftovers(), QStringList{QStringLiteral("book-a")});
    }

    void bodyPastItsCapIsStoppedWithNothingKept()
    {
        m_server.respondWith(200, payloadOf(3 << 20), "application/zip");
        // The body is 3145728 bytes against a cap of 100000, so the cap is passed long before the
        // end.
        const Result<ApiResponse> answer = fetch(100000, target());
        QVERIFY(answer.isOk());
        QCOMPARE(answer.value().bodyFile(), BodyFileState::overCap);
        QCOMPARE(leftovers(), QStringList());
    }

    void errorAnswerKeepsItsBodyInMemory()
    {
        m_server.respondWith(404, "{\"message\":\"no such book\"}");
        const Result<ApiResponse> answer = fetch(0, target());
        QVERIFY(!answer.isOk());
        QVERIFY(answer.failure().is<NotFoundException>());
        // A target was given, yet a 404 must not create it.
        QCOMPARE(leftovers(), QStringList());
    }

    void fileThatCannotBeWrittenIsSaidSo()
    {
        // A folder that cannot hold files, whoever runs the test: a plain file in its place.
        QFile blocker(m_dir->filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_server.respondWith(200, payloadOf(5000), "application/zip");
        // The path runs through a plain file as if it were a folder, so opening it fails even for
        // an administrator.
        const Result<ApiResponse> answer = fetch(0, blocker.fileName() + QStringLiteral("/book-a"));
        QVERIFY(answer.isOk());
        QCOMPARE(answer.value().bodyFile(), BodyFileState::notWritten);
        QCOMPARE(leftovers(), QStringList{QStringLiteral("blocked")});
    }

    void cancelledDownloadLeavesNothing()
    {
        m_server.setHold(true);
        m_server.respondWith(200, payloadOf(5000), "application/zip");
        CancelToken token;
        // Built by hand because fetch() waits for the answer, and here the cancel has to come
        // between the request and its answer.
        TestDescription description(m_server.baseUrl(), QStringLiteral("/zip/download"));
        description.setResponseType(ResponseType::bytes);
        description.setBodyFile(target(), 0);
        description.setCancelToken(token);
        auto future = description.request();
        // Waits until the server holds the request, so that the cancel meets a download under way
        // and not one still unsent.
        QTRY_COMPARE(m_server.openRequests(), 1);
        token.cancel();
        const Result<ApiResponse> answer = await(future);
        QVERIFY(answer.failure().isCancelled());
        m_server.releaseAll();
        QCOMPARE(leftovers(), QStringList());
    }
};

// Requests need an event loop, but no window system.
QTEST_GUILESS_MAIN(TestBodyFile)
#include "tst_bodyfile.moc"
