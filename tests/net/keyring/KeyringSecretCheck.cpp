/*
 * Checks that a token saved through the settings lands in the system keyring and leaves no trace
 * in the data directory or the captured log. The single test writes with one pair of stores, lets
 * them close, searches files and log lines, then opens a second pair with the same service name
 * and directory to read the token back. Settings are used only after whenReady() has finished.
 */
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"
#include "support/Await.h"
#include "support/LogCapture.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using pagora::storage::SecretStore;
using pagora::storage::SettingsStore;

using pagora::test::await;
using pagora::test::filesContaining;

// Runs inside a private session bus with an unlocked keyring (see CMakeLists.txt).
class KeyringSecretCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here also keeps the test method from running.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a keyring (run through ctest)");
        pagora::test::LogCapture::install();
    }
    void cleanupTestCase() { pagora::test::LogCapture::uninstall(); }

    void tokenLivesOnlyInTheKeyring()
    {
        // Random names keep runs apart in a keyring that outlives them, and a random token cannot
        // match unrelated text in the searches below.
        const QString service = "PagoraTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QByteArray token = "keyring-token-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        QTemporaryDir data;
        {
            // Declared before the settings, which take its address, so it is destroyed after them
            // when the block ends.
            SecretStore secrets(service, data.path());
            SettingsStore settings;
            QVERIFY(settings.open(data.path(), &secrets));
            await(settings.whenReady());
            // With another backend the later checks would say nothing about the keyring.
            QCOMPARE(secrets.backend(), SecretStore::Backend::keyring);
            settings.setValue("Token", QString::fromLatin1(token));
            settings.setValue("UserInfo", "someone");
            QCOMPARE(settings.value("Token").toString(), QString::fromLatin1(token));
            QVERIFY(await(settings.flush()));
            QVERIFY(await(secrets.setValue(SecretStore::kAuthRecordKey, QString::fromLatin1(token))));
        }
        QVERIFY(filesContaining(data.path(), token).isEmpty());
        QVERIFY(!QFile::exists(data.filePath("secrets.json")));
        for (const QString &line : std::as_const(pagora::test::LogCapture::lines()))
            QVERIFY2(!line.contains(QString::fromLatin1(token)), qPrintable(line));

        // A later run reads it back from the keyring.
        SecretStore secrets(service, data.path());
        SettingsStore settings;
        QVERIFY(settings.open(data.path(), &secrets));
        await(settings.whenReady());
        QCOMPARE(settings.value("Token").toString(), QString::fromLatin1(token));
        QCOMPARE(secrets.value(SecretStore::kAuthRecordKey), QString::fromLatin1(token));

        QVERIFY(await(secrets.remove(SecretStore::kTokenKey)));
        QVERIFY(await(secrets.remove(SecretStore::kAuthRecordKey)));
        // A fresh store has to load its state again, so the check does not rest on what the
        // removing store remembers.
        SecretStore after(service, data.path());
        await(after.load());
        QVERIFY(!after.contains(SecretStore::kTokenKey));
    }
};

QTEST_GUILESS_MAIN(KeyringSecretCheck)
#include "KeyringSecretCheck.moc"
