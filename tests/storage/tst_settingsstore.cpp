/*
 * Drives a SettingsStore paired with a SecretStore on a fresh temporary folder for each test,
 * checking what memory, disk and log hold afterwards. Values go in with setValue and can be read
 * back at once, while flush waits for the settings file and whenIdle for the secrets, so tests
 * that inspect files wait for what they need first. Reopening the folder with new store objects
 * shows what really reached the disk. Damaged files, an unusable folder and a failed write must
 * leave the store usable in memory, and the token must end up in the secret file alone.
 */
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/SecretCompare.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using pagora::storage::SecretStore;
using pagora::storage::SettingsStore;

using pagora::test::await;
using pagora::test::filesContaining;

namespace {

// Gives the permission bits, or -1 when stat fails, which no real mode can equal, so a missing
// file fails the comparison. The mask drops the file type bits: a regular file with st_mode
// 0100600 gives 0600.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No session bus: the keyring fails at once and the secrets take the file path.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        pagora::test::LogCapture::install();
    }
    void cleanupTestCase() { pagora::test::LogCapture::uninstall(); }
    // Runs before each data row too, so a test that counts log lines sees its own row's lines
    // only.
    void init() { pagora::test::LogCapture::lines().clear(); }

    void readAfterWriteAndReopen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "UserInfo" << QVariant(QStringLiteral("کاربر"));
        QTest::newRow("bool") << "FIRST_TIME" << QVariant(false);
        QTest::newRow("number") << "appOpendTime" << QVariant(7);
        QTest::newRow("map") << "DeviceModel"
                             << QVariant(QVariantMap{{"mac_id", "Windows-ab"}, {"id", 3}});
        QTest::newRow("list") << "Basket" << QVariant(QVariantList{1, "two"});
    }

    void readAfterWriteAndReopen()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        {
            // Declared before the store that is given its address, so it is destroyed after it.
            SecretStore secrets("PagoraTest", dir.path());
            SettingsStore store;
            QVERIFY(store.open(dir.path(), &secrets));
            QVERIFY(!store.contains(key));
            store.setValue(key, value);
            QCOMPARE(store.value(key), value); // before anything reached the disk
            QVERIFY(store.contains(key));
            QVERIFY(await(store.flush()));
        }
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore reopened;
        QVERIFY(reopened.open(dir.path(), &secrets));
        // Compared as JSON values, because a number read back from the file may sit in a different
        // QVariant type than the int that was stored.
        QCOMPARE(reopened.value(key).toJsonValue(), value.toJsonValue());
        reopened.remove(key);
        QVERIFY(!reopened.contains(key));
    }

    void corruptFileStartsWithDefaultsAndIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("truncated") << QByteArray("{\"FIRST_TIME\": fal");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("empty") << QByteArray();
        // The length is needed: the first byte is zero, so without it the array would end there
        // and this row would repeat the empty one.
        QTest::newRow("binary") << QByteArray("\x00\xff\x13", 3);
    }

    // A file that cannot be used does not make open fail: the store starts with no keys, and the
    // old bytes are kept unchanged under a new name. An existing file of zero bytes counts as
    // damaged too.
    void corruptFileStartsWithDefaultsAndIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        {
            QFile f(dir.filePath("settings.json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore store;
        QVERIFY(store.open(dir.path(), &secrets));
        QVERIFY(store.keys().isEmpty());
        const QStringList aside = QDir(dir.path()).entryList({"settings.json.broken-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(pagora::test::LogCapture::lines().filter("damaged").size(), 1);
        // The store goes on working and writes a fresh file.
        store.setValue("FIRST_TIME", false);
        QVERIFY(await(store.flush()));
        QVERIFY(QFile::exists(dir.filePath("settings.json")));
    }

    void unusableFolderGivesClearMessage()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of this path is a regular file, so the folder cannot be created whatever
        // rights the test runs with.
        const QString folder = dir.filePath("not-a-folder/settings");
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore store;
        // Connected before open, since the error is raised during that call.
        QSignalSpy errors(&store, &SettingsStore::errorOccurred);
        QVERIFY(!store.open(folder, &secrets));
        QCOMPARE(errors.size(), 1);
        QVERIFY(store.lastError().contains(folder));
        // Still usable in memory.
        store.setValue("FIRST_TIME", false);
        QCOMPARE(store.value("FIRST_TIME"), QVariant(false));
    }

    void writeFailureIsReported()
    {
        QTemporaryDir dir;
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore store;
        // Done after open, so that loading succeeds and only the later save meets the folder.
        QVERIFY(store.open(dir.path(), &secrets));
        // The target becomes a folder: the atomic replace must fail, loudly but without a crash.
        QVERIFY(QDir(dir.path()).mkdir("settings.json"));
        QSignalSpy errors(&store, &SettingsStore::errorOccurred);
        store.setValue("FIRST_TIME", false);
        QVERIFY(!await(store.flush()));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toString().contains("Cannot save the settings"));
        // The failed save does not roll back the value in memory.
        QCOMPARE(store.value("FIRST_TIME"), QVariant(false));
    }

    void tokenGoesThroughSecretStore()
    {
        const QByteArray token = "tok-9f8e7d-secret";
        QTemporaryDir dir;
        {
            SecretStore secrets("PagoraTest", dir.path());
            SettingsStore store;
            QVERIFY(store.open(dir.path(), &secrets));
            // The secrets load asynchronously, so the test lets that finish before it writes the
            // token.
            await(store.whenReady());
            store.setValue("Token", QString::fromLatin1(token));
            store.setValue("UserInfo", "x");
            // A failing QCOMPARE would print both values, and with them the token.
            PAGORA_COMPARE_SECRET(store.value("Token").toString(), QString::fromLatin1(token));
            QVERIFY(await(store.flush()));
            // The flush is not enough here: the secret store writes on its own, and the file
            // search below needs both to be finished.
            await(secrets.whenIdle());
            QCOMPARE(secrets.backend(), SecretStore::Backend::file);
        }
        // Without a keyring, the only file that holds it is the owner-only secret file.
        QCOMPARE(filesContaining(dir.path(), token), QStringList{"secrets.json"});
        QCOMPARE(modeOf(dir.filePath("secrets.json")), 0600);
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines()))
            QVERIFY2(!line.contains(QString::fromLatin1(token)), qPrintable(pagora::test::withoutSecret(line, QString::fromLatin1(token))));

        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore reopened;
        QVERIFY(reopened.open(dir.path(), &secrets));
        await(reopened.whenReady());
        PAGORA_COMPARE_SECRET(reopened.value("Token").toString(), QString::fromLatin1(token));

        // An empty token is a stored value, not a removal: the key stays present while the old
        // text must vanish from the disk.
        reopened.setValue("Token", QString());
        QVERIFY(reopened.contains("Token"));
        await(secrets.whenIdle());
        QVERIFY(filesContaining(dir.path(), token).isEmpty());
    }

    // Start-up code and the sign-in state both wait for the secrets, and several callers may wait
    // for one write: each of them must hear the answer, not only the last one to ask.
    void everyWaiterHearsTheAnswer()
    {
        QTemporaryDir dir;
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore store;
        QVERIFY(store.open(dir.path(), &secrets));
        // Holds even on a fast machine, as the event loop has not run since open.
        QVERIFY(!store.isReady());
        int readyHeard = 0;
        // The store as context makes the continuation run in its thread through the event loop,
        // which qWaitFor keeps turning.
        store.whenReady().then(&store, [&] { ++readyHeard; });
        store.whenReady().then(&store, [&] { ++readyHeard; });
        QVERIFY(QTest::qWaitFor([&] { return readyHeard == 2; }, 5000));
        QVERIFY(store.isReady());
        // Asked once the secrets are in: answered at once.
        QVERIFY(store.whenReady().isFinished());

        store.setValue("UserInfo", "x");
        QList<bool> written;
        store.flush().then(&store, [&](bool ok) { written.append(ok); });
        // Asked before control returns to the event loop, so both callers wait on the same pending
        // change.
        store.flush().then(&store, [&](bool ok) { written.append(ok); });
        QVERIFY(QTest::qWaitFor([&] { return written.size() == 2; }, 5000));
        QCOMPARE(written, (QList<bool>{true, true}));
        // Nothing has changed since the last write, and a flush must still answer true rather than
        // hang.
        QCOMPARE(await(store.flush()), true);
    }

    // A token found as plain text in settings.json stays readable under its key but is moved to
    // the secret store. The final search proves both halves: secrets.json has it, and the
    // rewritten settings.json no longer does.
    void tokenFromAnOlderFileMovesOut()
    {
        QTemporaryDir dir;
        {
            QFile f(dir.filePath("settings.json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"Token":"legacy-tok-123","FIRST_TIME":false})");
        }
        SecretStore secrets("PagoraTest", dir.path());
        SettingsStore store;
        QVERIFY(store.open(dir.path(), &secrets));
        await(store.whenReady());
        PAGORA_COMPARE_SECRET(store.value("Token").toString(), QStringLiteral("legacy-tok-123"));
        QVERIFY(await(store.flush()));
        await(secrets.whenIdle());
        QCOMPARE(filesContaining(dir.path(), "legacy-tok-123"), QStringList{"secrets.json"});
    }
};

// Supplies a QCoreApplication, so the futures have an event loop without needing a display.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
