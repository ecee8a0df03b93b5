/*
 * Drives SecretStore through its two places for keeping secrets, a keyring and an owner-only file,
 * and checks which one ends up holding them. Two fake keyrings give the answers a real one gives
 * badly on demand: a refused write and a write left hanging. Each test works in its own temporary
 * folder and usually opens a second store on it, so that values must come from disk and not from
 * the first store's cache. The captured log is shared by all tests, so a check that counts lines
 * depends on what ran before it.
 */
#include "storage/Keyring.h"
#include "storage/SecretStore.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/SecretCompare.h"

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

// Gives the permission bits, or -1 when stat fails; -1 never equals 0600, so a missing file fails
// the comparison too.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type: a regular file's 0100600 becomes 0600.
    return int(st.st_mode & 0777);
}

// A file that cannot be opened reads as empty, so a "does not contain" check on the result also
// passes when there is no file.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A keyring that is there but keeps nothing: reads answer "not found", writes are refused (as
// when the user cancels the "choose a password for the new keyring" prompt).
class RefusingKeyring : public pagora::storage::Keyring
{
public:
    explicit RefusingKeyring(Status refusal) : m_refusal(refusal) {}
    // Counted when the write is asked for, not when its refusal is delivered.
    int writes = 0;

    void read(const QString &, const QString &, QObject *context,
              std::function<void(Status, const QString &)> done) override
    {
        // Queued, so the answer comes from the event loop after read() has returned, and is
        // dropped if the context object is destroyed first.
        QMetaObject::invokeMethod(context, [done] { done(Status::notFound, QString()); }, Qt::QueuedConnection);
    }
    void write(const QString &, const QString &, const std::optional<QString> &, QObject *context,
               std::function<void(Status)> done) override
    {
        ++writes;
        // The call hangs on the context but uses this object, so the keyring must outlive it; the
        // test holds a shared pointer to it.
        QMetaObject::invokeMethod(context, [this, done] { done(m_refusal); }, Qt::QueuedConnection);
    }

private:
    Status m_refusal;
};

// A keyring whose writes are never answered (its prompt left open); reads say "not found".
class SilentKeyring : public pagora::storage::Keyring
{
public:
    void read(const QString &, const QString &, QObject *context,
              std::function<void(Status, const QString &)> done) override
    {
        QMetaObject::invokeMethod(context, [done] { done(Status::notFound, QString()); }, Qt::QueuedConnection);
    }
    void write(const QString &, const QString &, const std::optional<QString> &, QObject *,
               std::function<void(Status)> done) override
    {
        // Nothing ties the kept callback to the life of the context, so a test must call it while
        // the store that asked still exists.
        pending.append(std::move(done));
    }
    QList<std::function<void(Status)>> pending;
};

} // namespace

// Without a session bus the keyring cannot answer: the owner-only file takes over.
class TestSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before the first test, so no store is created while the address is still set.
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
        PAGORA_COMPARE_SECRET(again.value(SecretStore::kTokenKey), secret);
        PAGORA_COMPARE_SECRET(again.value(SecretStore::kAuthRecordKey), "reader-" + secret);
        // The log was not cleared between the two stores, so one line is the total for both.
        QCOMPARE(pagora::test::LogCapture::lines().filter("owner-only file").size(), 1);
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines())) {
            QVERIFY2(!line.contains(secret), qPrintable(pagora::test::withoutSecret(line, secret)));
            QVERIFY2(!line.contains(SecretStore::kTokenKey), qPrintable(line));
        }

        QVERIFY(await(again.remove(SecretStore::kTokenKey)));
        QVERIFY(!again.contains(SecretStore::kTokenKey));
        // The quotes matter: the auth record still in the file holds "reader-s3cr3t-value-0042",
        // which contains the bare secret. Only the token's own entry has a quote right before
        // s3cr3t.
        QVERIFY(!contentOf(again.fallbackFilePath()).contains(("\"" + secret + "\"").toUtf8()));
        QCOMPARE(modeOf(again.fallbackFilePath()), 0600);
    }

    void cacheAnswersAtOnceAndWritesInOrder()
    {
        QTemporaryDir dir;
        SecretStore store("PagoraTest", dir.path());
        // Before load has finished, the written value is already the one read.
        store.setValue(SecretStore::kTokenKey, "a");
        // Neither result is awaited, so two writes are outstanding when the value is read.
        store.setValue(SecretStore::kTokenKey, "b");
        PAGORA_COMPARE_SECRET(store.value(SecretStore::kTokenKey), QStringLiteral("b"));
        await(store.load());
        // Loading an empty folder must not wipe what was set before it.
        PAGORA_COMPARE_SECRET(store.value(SecretStore::kTokenKey), QStringLiteral("b"));
        // Without this wait the second store could read the file before both writes had landed.
        // Finding "b" there then shows that "a" was not written last.
        await(store.whenIdle());
        SecretStore reread("PagoraTest", dir.path());
        await(reread.load());
        PAGORA_COMPARE_SECRET(reread.value(SecretStore::kTokenKey), QStringLiteral("b"));
    }

    void refusedKeyringWriteGoesToTheFile_data()
    {
        // Carried as an int and cast back to Status in the test.
        QTest::addColumn<int>("refusal");
        QTest::newRow("refused by the user") << int(pagora::storage::Keyring::Status::unavailable);
        QTest::newRow("failed") << int(pagora::storage::Keyring::Status::failed);
    }

    void refusedKeyringWriteGoesToTheFile()
    {
        QFETCH(int, refusal);
        QTemporaryDir dir;
        const QString secret = QStringLiteral("kept-token-5521");
        auto keyring = std::make_shared<RefusingKeyring>(pagora::storage::Keyring::Status(refusal));
        pagora::test::LogCapture::lines().clear();
        {
            SecretStore store("PagoraTest", dir.path());
            store.setKeyring(keyring);
            await(store.load());
            // "Not found" counts as an answer, so the keyring stays the backend until a write is
            // refused.
            QCOMPARE(store.backend(), SecretStore::Backend::keyring);
            QVERIFY(await(store.setValue(SecretStore::kTokenKey, secret)));
            QVERIFY(store.isKept(SecretStore::kTokenKey));
            QCOMPARE(store.backend(), SecretStore::Backend::file);
            QCOMPARE(modeOf(store.fallbackFilePath()), 0600);
            QVERIFY(contentOf(store.fallbackFilePath()).contains(secret.toUtf8()));
            QVERIFY(await(store.setValue(SecretStore::kAuthRecordKey, "reader-" + secret)));
        }
        // Two values were set but only the first reached the keyring; after the refusal the second
        // went straight to the file.
        QCOMPARE(keyring->writes, 1);
        // The next start: the keyring still has nothing, the file answers.
        SecretStore next("PagoraTest", dir.path());
        next.setKeyring(keyring);
        await(next.load());
        PAGORA_COMPARE_SECRET(next.value(SecretStore::kTokenKey), secret);
        PAGORA_COMPARE_SECRET(next.value(SecretStore::kAuthRecordKey), "reader-" + secret);
        QCOMPARE(next.backend(), SecretStore::Backend::file);
        // Signing out is kept too.
        QVERIFY(await(next.remove(SecretStore::kTokenKey)));
        SecretStore third("PagoraTest", dir.path());
        third.setKeyring(keyring);
        await(third.load());
        QVERIFY(!third.contains(SecretStore::kTokenKey));
        // Still one after two more stores and a removal: with the file in place, the keyring is no
        // longer asked to write.
        QCOMPARE(keyring->writes, 1);
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines()))
            QVERIFY2(!line.contains(secret), qPrintable(pagora::test::withoutSecret(line, secret)));
    }

    // A write the keyring never answers is given up for the file: the secret is kept, and the
    // keyring's late answer changes nothing.
    void unansweredKeyringWriteGoesToTheFile()
    {
        QTemporaryDir dir;
        auto keyring = std::make_shared<SilentKeyring>();
        {
            SecretStore store("PagoraTest", dir.path());
            store.setKeyring(keyring);
            await(store.load());
            QFuture<bool> written = store.setValue(SecretStore::kTokenKey, "held-token-31");
            // Runs the event loop until the write has reached the keyring; abandoning earlier
            // would not test a write in progress.
            QTRY_COMPARE(keyring->pending.size(), 1);
            QVERIFY(!written.isFinished());
            store.abandonKeyring();
            QVERIFY(await(written));
            QCOMPARE(store.backend(), SecretStore::Backend::file);
            keyring->pending.first()(pagora::storage::Keyring::Status::ok);
            QVERIFY(await(store.setValue(SecretStore::kAuthRecordKey, "reader-held")));
            // Answered callbacks stay in the list, so its size counts every write received: the
            // second value never went to the keyring.
            QCOMPARE(keyring->pending.size(), 1);
        }
        SecretStore next("PagoraTest", dir.path());
        next.setKeyring(keyring);
        await(next.load());
        PAGORA_COMPARE_SECRET(next.value(SecretStore::kTokenKey), QStringLiteral("held-token-31"));
        PAGORA_COMPARE_SECRET(next.value(SecretStore::kAuthRecordKey), QStringLiteral("reader-held"));
    }

    // An older keyring entry does not come back once the file keeps the secrets.
    void fileOfEarlierRunWinsOverTheKeyring()
    {
        QTemporaryDir dir;
        {
            QFile file(dir.filePath("secrets.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // An empty object holds no secret, yet the file's presence alone makes it the backend.
            // The block closes it before the store looks.
            file.write("{}");
        }
        auto keyring = std::make_shared<RefusingKeyring>(pagora::storage::Keyring::Status::failed);
        SecretStore store("PagoraTest", dir.path());
        store.setKeyring(keyring);
        await(store.load());
        QCOMPARE(store.backend(), SecretStore::Backend::file);
        QVERIFY(!store.contains(SecretStore::kTokenKey));
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of "sub" is a regular file, so the folder cannot be created whatever rights
        // the test runs with.
        SecretStore store("PagoraTest", dir.filePath("file/sub"));
        // Attached before load(), so the count of one below also covers errors raised while
        // loading.
        QSignalSpy errors(&store, &SecretStore::errorOccurred);
        await(store.load());
        QVERIFY(!await(store.setValue(SecretStore::kTokenKey, "x-value-77")));
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors.first().first().toString().contains("x-value-77"));
        QVERIFY(!store.isKept(SecretStore::kTokenKey));
        // A failed write leaves the value readable for this run; isKept() is what tells it apart
        // from a stored one.
        PAGORA_COMPARE_SECRET(store.value(SecretStore::kTokenKey), QStringLiteral("x-value-77"));
    }
};

// Queued answers and awaited futures need an event loop, which this main provides without a
// display.
QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
