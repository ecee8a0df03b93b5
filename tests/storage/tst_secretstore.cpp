/*
 * Runs the secret store against a temporary folder with the session bus address removed, so values
 * land in the fallback file. Each test writes through one store and then judges the result from
 * outside it: by the file's mode and bytes, by the captured log lines, by emitted errors, or by a
 * second store opened on the same folder. Writes are asynchronous, so a test waits for them before
 * it looks at the disk.
 */
#include "storage/SecretStore.h"
#include "support/Await.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using pagora::storage::SecretStore;

using pagora::test::await;
using pagora::test::filesContaining;

namespace {

// Keeps just the nine permission bits, so a regular file with mode 0100600 compares as 0600. The
// -1 for a failed stat can't equal a real mode, so a missing file fails the comparison.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// A file that can't be opened reads as empty. A check that something is absent would therefore
// also pass on a missing file, so pair it with a check that the file exists, such as modeOf.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Without a session bus the keyring cannot answer: the owner-only file takes over.
class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must happen before the first store is loaded, because the tests expect the file backend
        // from then on.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        pagora::test::LogCapture::install();
    }
    void cleanupTestCase() { pagora::test::LogCapture::uninstall(); }

    void fallbackFileIsOwnerOnlyAndAnnouncedOnce()
    {
        QTemporaryDir dir;
        const QString secret = QStringLiteral("s3cr3t-value-0042");
        {
            SecretStore store("PagoraTest", dir.path());
            QElapsedTimer clock;
            clock.start();
            await(store.load());
            QVERIFY2(clock.elapsed() < 5000, "the keyring probe must fail fast");
            QCOMPARE(store.backend(), SecretStore::Backend::file);
            QVERIFY(!store.contains(SecretStore::kTokenKey));
            QVERIFY(await(store.setValue(SecretStore::kTokenKey, secret)));
            QVERIFY(await(store.setValue(SecretStore::kAuthRecordKey, "reader-" + secret)));
            QCOMPARE(modeOf(store.fallbackFilePath()), 0600);
            QVERIFY(contentOf(store.fallbackFilePath()).contains(secret.toUtf8()));
        }
        // A second store in the same run: same file, no second announcement.
        SecretStore again("PagoraTest", dir.path());
        await(again.load());
        QCOMPARE(again.value(SecretStore::kTokenKey), secret);
        QCOMPARE(again.value(SecretStore::kAuthRecordKey), "reader-" + secret);
        // The captured lines are not cleared between the two stores, so one match covers both
        // loads.
        QCOMPARE(pagora::test::LogCapture::lines().filter("owner-only file").size(), 1);
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines())) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY2(!line.contains(SecretStore::kTokenKey), qPrintable(line));
        }

        QVERIFY(await(again.remove(SecretStore::kTokenKey)));
        QVERIFY(!again.contains(SecretStore::kTokenKey));
        // The quotes matter: the remaining record "reader-s3cr3t-value-0042" still contains the
        // secret as a substring, but there a dash precedes it, so only a complete JSON string
        // equal to the token would match.
        QVERIFY(!contentOf(again.fallbackFilePath()).contains(("\"" + secret + "\"").toUtf8()));
        QCOMPARE(modeOf(again.fallbackFilePath()), 0600);
    }

    void cacheAnswersAtOnceAndWritesInOrder()
    {
        QTemporaryDir dir;
        SecretStore store("PagoraTest", dir.path());
        // Before load has finished, the written value is already the one read.
        store.setValue(SecretStore::kTokenKey, "a");
        // Neither write is awaited, so both may be pending together; "b" must win in the cache now
        // and on disk later.
        store.setValue(SecretStore::kTokenKey, "b");
        QCOMPARE(store.value(SecretStore::kTokenKey), QStringLiteral("b"));
        await(store.load());
        // Finishing the load must not replace a newer cached value with what the file held.
        QCOMPARE(store.value(SecretStore::kTokenKey), QStringLiteral("b"));
        // Without this wait the second store could read the folder before the queued writes
        // arrive.
        await(store.whenIdle());
        SecretStore reread("PagoraTest", dir.path());
        await(reread.load());
        QCOMPARE(reread.value(SecretStore::kTokenKey), QStringLiteral("b"));
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        // A regular file used as a parent folder makes the path impossible even for root, which
        // permission bits would not.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SecretStore store("PagoraTest", dir.filePath("file/sub"));
        // Connected before the load, so the single expected error covers the load and the write
        // together.
        QSignalSpy errors(&store, &SecretStore::errorOccurred);
        await(store.load());
        QVERIFY(!await(store.setValue(SecretStore::kTokenKey, "x-value-77")));
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors.first().first().toString().contains("x-value-77"));
        // A failed write still leaves the value readable for the rest of the session.
        QCOMPARE(store.value(SecretStore::kTokenKey), QStringLiteral("x-value-77"));
    }
};

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
