// The start-up as a table, in virtual time: how long the secret store takes to load (the keyring
// answers at once, after 200 ms, after 3 s, or never, when the owner-only file stands in for it
// after 3 s), whether the version check is due, and whether a sign-in is stored. A valid stored
// sign-in is always seen (the profile is fetched); a refused one says so; without a connection a
// stored account goes on to the offline home.

#include "tst_login_support.h"

#include "features/splash/SplashController.h"
#include "shell/AccountController.h"
#include "shell/SecretsReady.h"
#include "storage/Keyring.h"
#include "storage/SecretStore.h"
#include "support/Await.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QUuid>

using namespace pagora;
using splash::SplashController;
using test::await;

namespace {

// A keyring that wakes up late: its first answer comes after `delayMs` of virtual time (never when
// negative); later ones come at once, as a running keyring answers.
class SlowKeyring : public storage::Keyring
{
public:
    explicit SlowKeyring(int delayMs) : m_delayMs(delayMs) {}

    QHash<QString, QString> entries;
    int reads = 0;

    void read(const QString &, const QString &key, QObject *context,
              std::function<void(Status, const QString &)> done) override
    {
        ++reads;
        auto answer = [this, key, done] {
            m_awake = true;
            if (entries.contains(key))
                done(Status::ok, entries.value(key));
            else
                done(Status::notFound, QString());
        };
        if (m_awake || m_delayMs == 0) {
            QMetaObject::invokeMethod(context, answer, Qt::QueuedConnection);
            return;
        }
        if (m_delayMs < 0)
            return; // never answers
        shell::Timers::instance()->singleShot(m_delayMs, context, answer);
    }

    void write(const QString &, const QString &key, const std::optional<QString> &value, QObject *context,
               std::function<void(Status)> done) override
    {
        if (value)
            entries.insert(key, *value);
        else
            entries.remove(key);
        QMetaObject::invokeMethod(context, [done] { done(Status::ok); }, Qt::QueuedConnection);
    }

private:
    int m_delayMs;
    bool m_awake = false;
};

} // namespace

class TestStartupTable : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;
    std::unique_ptr<QTemporaryDir> secretsDir;
    std::unique_ptr<storage::SecretStore> secrets;
    std::shared_ptr<SlowKeyring> keyring;

    // Opens the settings as the client does: through a secret store whose keyring answers after
    // `delayMs` (never when negative). The stored token is put where that store keeps it: in the
    // keyring, or, for a keyring that never answers, in the owner-only file of an earlier run.
    void openSettings(int delayMs, const QString &token)
    {
        secretsDir = std::make_unique<QTemporaryDir>();
        keyring = std::make_shared<SlowKeyring>(delayMs);
        if (!token.isEmpty()) {
            if (delayMs >= 0) {
                keyring->entries.insert(storage::SecretStore::kTokenKey, token);
            } else {
                QFile file(secretsDir->filePath(QStringLiteral("secrets.json")));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QJsonDocument(QJsonObject{{storage::SecretStore::kTokenKey, token}}).toJson());
            }
        }
        secrets = std::make_unique<storage::SecretStore>(QStringLiteral("PagoraTest"), secretsDir->path());
        secrets->setKeyring(keyring);
        storage::SecretStore::setInstance(secrets.get());
        QVERIFY(f.settings->open(secretsDir->path(), secrets.get()));
    }

    SplashController *start()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/"));
        return shell::ServiceRegistry::instance()->find<SplashController>();
    }

    void markVersionChecked()
    {
        const QString now = QDateTime::fromMSecsSinceEpoch(f.timers->nowMs(), Qt::UTC).toString(Qt::ISODateWithMs);
        QVERIFY(f.records->put(SplashController::kCheckVersionCollection, SplashController::kCheckVersionKey, now)
                    .isValid());
        f.records->waitForIdle();
    }

    shell::AuthController *auth() { return shell::ServiceRegistry::instance()->find<shell::AuthController>(); }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }

    void init() { QVERIFY(f.store->setVersionState(QStringLiteral("up to date"))); }

    void cleanup()
    {
        f.endTest();
        storage::SecretStore::setInstance(nullptr);
        secrets.reset();
        keyring.reset();
        secretsDir.reset();
    }

    void storedSignInIsSeen_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("versionDue");
        QTest::addColumn<bool>("hasToken");
        const QList<QPair<const char *, int>> delays{{"none", 0}, {"200ms", 200}, {"3s", 3000}, {"never", -1}};
        for (const auto &delay : delays) {
            for (const bool due : {true, false}) {
                for (const bool token : {true, false}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, version %2, %3")
                                                 .arg(QLatin1String(delay.first),
                                                      due ? QStringLiteral("due") : QStringLiteral("not due"),
                                                      token ? QStringLiteral("token") : QStringLiteral("none"))))
                        << delay.second << due << token;
                }
            }
        }
    }

    void storedSignInIsSeen()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, versionDue);
        QFETCH(bool, hasToken);
        const QString token = hasToken ? f.store->signInDemo() : QString();
        QVERIFY(!hasToken || !token.isEmpty());
        f.beginTest([&] { openSettings(delayMs, token); });
        if (!versionDue)
            markVersionChecked();

        SplashController *splash = start();
        QVERIFY(splash);
        // Until the secrets are in, nothing reads the token: no request goes out at all.
        if (delayMs != 0) {
            f.drain(50);
            QCOMPARE(splash->versionRequests(), 0);
            QVERIFY(auth()->profileJson().isEmpty());
        }
        QVERIFY(f.waitFor([&] { return f.currentRoute() != QLatin1String("/"); }, 8000));
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
        QCOMPARE(splash->versionRequests(), versionDue ? 1 : 0);
        if (hasToken) {
            // The profile was fetched with the stored token: the user's own title, not "loading".
            QVERIFY(!auth()->profileJson().isEmpty());
            auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
            QVERIFY(account->userTitle() != QLatin1String("loading"));
            QVERIFY(!account->userTitle().isEmpty());
            QVERIFY(auth()->isLoggedIn());
        } else {
            QVERIFY(auth()->profileJson().isEmpty());
            QVERIFY(!auth()->isLoggedIn());
        }
        QVERIFY(f.toasts.isEmpty());
        QCOMPARE(secrets->backend(), delayMs < 0 ? storage::SecretStore::Backend::file
                                                 : storage::SecretStore::Backend::keyring);
    }

    // A keyring that answers only after 30 s, holding the sign-in of the last run: the client does
    // not wait that long, but it does not sign the user out in silence either.
    void hangingKeyringNeverSignsOutInSilence()
    {
        const QString token = f.store->signInDemo();
        QVERIFY(!token.isEmpty());
        f.beginTest([&] { openSettings(30'000, token); });
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        // What the last run's sign-in left in the local records: the user's profile.
        QVERIFY(f.records->put(shell::AccountController::kAuthCollection, QStringLiteral("user"),
                               QVariantMap{{QStringLiteral("first_name"), QStringLiteral("مریم")}})
                    .isValid());
        f.records->waitForIdle();
        SplashController *splash = start();
        QVERIFY(splash);
        QVERIFY(f.waitFor([&] { return f.currentRoute() != QLatin1String("/"); }, 8000));
        QVERIFY(f.waitFor([&] { return auth()->isLoggedIn() || !f.toasts.isEmpty(); }, 2000));
        if (!auth()->isLoggedIn())
            QVERIFY2(f.toasts.contains(SplashController::signInNotReadText()), qPrintable(f.toasts.join(QLatin1Char('|'))));
        // The keyring's late answer changes nothing of what the user was told.
        f.waitFor([] { return false; }, 30'000);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
    }

    void refusedSignInSaysSo_data()
    {
        QTest::addColumn<bool>("versionDue");
        QTest::newRow("version due") << true;
        QTest::newRow("version not due") << false;
    }

    void refusedSignInSaysSo()
    {
        QFETCH(bool, versionDue);
        f.beginTest([&] { openSettings(200, QStringLiteral("no-longer-valid")); });
        if (!versionDue)
            markVersionChecked();
        SplashController *splash = start();
        QVERIFY(f.waitFor([&] { return f.toasts.contains(QStringLiteral("توکن منقضی شده است")); }, 8000));
        QVERIFY(splash);
        // The 401 signed out (token gone from the keyring too) and showed the home screen.
        QVERIFY(f.settle([&] { return f.currentRoute() == QLatin1String("/Home"); }));
        QVERIFY(f.token().isEmpty());
        QVERIFY(!auth()->isLoggedIn());
        await(secrets->whenIdle());
        QVERIFY(!keyring->entries.contains(storage::SecretStore::kTokenKey));
    }

    void offlineWithStoredAccountReachesOfflineHome_data()
    {
        QTest::addColumn<bool>("versionDue");
        QTest::newRow("version due") << true;
        QTest::newRow("version not due") << false;
    }

    void offlineWithStoredAccountReachesOfflineHome()
    {
        QFETCH(bool, versionDue);
        const QString token = f.store->signInDemo();
        f.beginTest([&] { openSettings(200, token); });
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        if (!versionDue)
            markVersionChecked();
        // Nothing listens on port 9 of the loopback host (the fixture puts the address back).
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        SplashController *splash = start();
        QVERIFY(f.waitFor([&] { return f.currentRoute() != QLatin1String("/") || !splash->dialog().isEmpty(); },
                          8000));
        if (versionDue) {
            // The version check could not be made: try again, or go on offline with the stored
            // account ("DeviceModel" is never written on Linux, so it does not decide this).
            QVERIFY(!storage::SettingsStore::instance()->contains(QStringLiteral("DeviceModel")));
            QCOMPARE(splash->dialog().value(QStringLiteral("buttons")).toStringList(),
                     QStringList({SplashController::kRetry, SplashController::kOffline}));
            splash->dialogAction(SplashController::kOffline);
        }
        // A lost connection is not an expired sign-in: no such message, and on to the library.
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        QCOMPARE(shell::Navigator::instance()->currentArguments().value(QStringLiteral("offline")).toBool(), true);
        QVERIFY(!f.toasts.contains(QStringLiteral("توکن منقضی شده است")));
        QCOMPARE(f.token(), token);
        auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
        QVERIFY(account);
    }

    // The next start within ten days, still offline, asks nothing again and goes straight on.
    void failedVersionCheckCountsAsMade()
    {
        const QString token = f.store->signInDemo();
        f.beginTest([&] { openSettings(0, token); });
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        SplashController *splash = start();
        QVERIFY(f.waitFor([&] { return !splash->dialog().isEmpty(); }, 8000));
        QCOMPARE(splash->versionRequests(), 1);
        f.records->waitForIdle();
        splash->dialogAction(SplashController::kRetry);
        QVERIFY(f.waitFor([&] { return f.currentRoute() != QLatin1String("/"); }, 8000));
        QCOMPARE(splash->versionRequests(), 1);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestStartupTable)
#include "tst_startup_table.moc"
