// Signing out leaves no token behind, wherever the secrets are kept: after the profile tab's
// sign-out and after a 401 answer, with the system keyring (a private session bus with an
// unlocked gnome-keyring, see CMakeLists.txt) and with the owner-only file. Nothing of either
// token is left in the keyring, the file, the settings or any other file, and the next start asks
// to sign in. Deleting all local data takes the reader's token with the "auth" collection and
// keeps "Token", a setting like the others.

#include "features/profile/ProfileRepositoryImp.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/Navigator.h"
#include "shell/NetHooks.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/SignOut.h"
#include "shell/VirtualTimers.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"
#include "support/Await.h"
#include "support/MiniHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace pagora;
using test::await;
using test::filesContaining;

namespace {

// One run of the client on a data folder: settings, secrets, records, the start-up controllers.
struct Run
{
    std::unique_ptr<storage::SecretStore> secrets;
    std::unique_ptr<storage::SettingsStore> settings;
    storage::RecordStore *records = nullptr;

    Run(const QString &service, const QString &folder, bool keyring)
    {
        secrets = std::make_unique<storage::SecretStore>(service, folder);
        secrets->setKeyringEnabled(keyring);
        storage::SecretStore::setInstance(secrets.get());
        settings = std::make_unique<storage::SettingsStore>();
        storage::SettingsStore::setInstance(settings.get());
        settings->open(folder, secrets.get());
        await(settings->whenReady());

        auto *registry = shell::ServiceRegistry::instance();
        records = new storage::RecordStore;
        records->registerDefaultCodecs();
        await(records->open(QDir(folder).filePath(QStringLiteral("records"))));
        registry->putPermanent(records);
        auto *settingController = registry->putPermanent(new shell::SettingController);
        auto *auth = registry->putPermanent(new shell::AuthController);
        registry->putPermanent(new shell::AccountController);
        auth->setProfileLoader(profile::ProfileRepositoryImp::profileLoader());
        shell::NetHooks::install(settingController, auth);
        shell::Navigator::instance()->setRoutes({{QStringLiteral("/"), QUrl(QStringLiteral("qrc:/s.qml")), {}},
                                                 {QStringLiteral("/Home"), QUrl(QStringLiteral("qrc:/h.qml")), {}}});
        shell::Navigator::instance()->pushNamed(QStringLiteral("/"));
    }

    ~Run()
    {
        shell::Navigator::instance()->clear();
        records->waitForIdle();
        shell::ServiceRegistry::instance()->clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        await(secrets->whenIdle());
        await(settings->flush());
        storage::SettingsStore::setInstance(nullptr);
        storage::SecretStore::setInstance(nullptr);
    }

    shell::AccountController *account() const
    {
        return shell::ServiceRegistry::instance()->find<shell::AccountController>();
    }
    shell::AuthController *auth() const { return shell::ServiceRegistry::instance()->find<shell::AuthController>(); }
};

} // namespace

class SignOutSecretsCheck : public QObject
{
    Q_OBJECT

    shell::VirtualTimers timers;
    test::MiniHttpServer service;

private slots:
    void initTestCase()
    {
        shell::Timers::setInstance(&timers);
        QVERIFY(service.start());
        // Every call is refused, as a service answers a token it no longer accepts.
        service.respondWith(401, "\"token expired\"");
        net::ServiceContext::instance().setBaseAddress(service.baseUrl());
    }

    void cleanupTestCase() { shell::Timers::setInstance(nullptr); }

    void noTokenLeftBehind_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<QString>("how");
        for (const bool keyring : {true, false}) {
            for (const QString &how : {QStringLiteral("sign-out"), QStringLiteral("401"), QStringLiteral("delete all data")}) {
                QTest::newRow(qPrintable((keyring ? QStringLiteral("keyring, ") : QStringLiteral("0600 file, ")) + how))
                    << keyring << how;
            }
        }
    }

    void noTokenLeftBehind()
    {
        QFETCH(bool, keyring);
        QFETCH(QString, how);
        if (keyring && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a keyring (run through ctest)");
        const QString service = QStringLiteral("PagoraTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString token = QStringLiteral("signed-in-") + QUuid::createUuid().toString(QUuid::Id128);
        const QString readerToken = QStringLiteral("reader-") + QUuid::createUuid().toString(QUuid::Id128);
        const bool deleteAll = how == QLatin1String("delete all data");
        QTemporaryDir data;
        {
            Run run(service, data.path(), keyring);
            QCOMPARE(run.secrets->backend(), keyring ? storage::SecretStore::Backend::keyring
                                                     : storage::SecretStore::Backend::file);
            // Signed in: the settings' "Token" and the reader's "auth" record, as a sign-in keeps them.
            run.settings->setValue(QStringLiteral("Token"), token);
            run.account()->setResInCache(
                QJsonObject{{QStringLiteral("auth"), readerToken},
                            {QStringLiteral("user"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Maryam")}}}},
                QStringLiteral("09120000000"));
            await(run.secrets->whenIdle());
            run.records->waitForIdle();
            run.auth()->checkToken();
            QVERIFY(run.auth()->isLoggedIn());
            if (!keyring) { // the 0600 file holds them, and nothing else does
                QCOMPARE(filesContaining(data.path(), token.toUtf8()), QStringList{QStringLiteral("secrets.json")});
                QCOMPARE(filesContaining(data.path(), readerToken.toUtf8()), QStringList{QStringLiteral("secrets.json")});
            }

            if (deleteAll) {
                auto *settingController = shell::ServiceRegistry::instance()->find<shell::SettingController>();
                int quits = 0;
                settingController->setQuit([&] { ++quits; });
                QVERIFY(await(settingController->eraseLocalData()));
                QCOMPARE(quits, 1);
                QVERIFY(run.account()->authToken().isEmpty());
                QVERIFY(!run.secrets->contains(storage::SecretStore::kAuthRecordKey));
                QCOMPARE(run.settings->value(QStringLiteral("Token")).toString(), token);
            } else if (how == QLatin1String("sign-out")) {
                await(shell::SignOut::deleteAuthCollection());
            } else {
                // Any call the service refuses with 401 signs out.
                const net::Result<QJsonObject> answer = await(profile::ProfileRepositoryImp::profileLoader()());
                QVERIFY(!answer.isOk());
                QCOMPARE(answer.failure().statusCode(), 401);
                await(run.secrets->whenIdle());
            }
            QVERIFY(!run.secrets->contains(storage::SecretStore::kAuthRecordKey));
            QVERIFY(run.account()->authToken().isEmpty());
            if (!deleteAll) {
                QVERIFY(!run.auth()->isLoggedIn());
                QVERIFY(run.settings->value(QStringLiteral("Token")).toString().isEmpty());
                QVERIFY(!run.secrets->contains(storage::SecretStore::kTokenKey));
            }
            if (how != QLatin1String("401"))
                QVERIFY(!run.records->collection(shell::AccountController::kAuthCollection).keys().result().contains(
                    QStringLiteral("user")));
        }
        // The reader's token is in no file of the data folder (settings, records, the secrets
        // file); "Token" is in none either, unless all data was deleted, which keeps it.
        QVERIFY2(filesContaining(data.path(), readerToken.toUtf8()).isEmpty(),
                 qPrintable(filesContaining(data.path(), readerToken.toUtf8()).join(QLatin1Char(' '))));
        const QStringList keepToken = deleteAll && !keyring ? QStringList{QStringLiteral("secrets.json")} : QStringList{};
        QCOMPARE(filesContaining(data.path(), token.toUtf8()), keepToken);
        if (!keyring) {
            const QString file = QDir(data.path()).filePath(QStringLiteral("secrets.json"));
            QVERIFY(!QFile::exists(file)
                    || QFile::permissions(file) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadUser | QFileDevice::WriteUser));
        }

        // The next start: no reader token in the keyring or the file; after a sign-out it asks to
        // sign in, after deleting all data the stored "Token" still signs in.
        Run next(service, data.path(), keyring);
        QVERIFY(!next.secrets->contains(storage::SecretStore::kAuthRecordKey));
        QCOMPARE(next.secrets->contains(storage::SecretStore::kTokenKey), deleteAll);
        next.auth()->checkToken();
        QCOMPARE(next.auth()->isLoggedIn(), deleteAll);
        next.account()->getUserFromCache();
        QVERIFY(next.account()->authToken().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SignOutSecretsCheck)
#include "SignOutSecretsCheck.moc"
