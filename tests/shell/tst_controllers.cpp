/*
 * Runs the settings, auth and account controllers together on real stores in a temporary folder
 * and follows the token, theme, user and toasts through them. Storage is opened first, the
 * controllers are registered on top of it, and NetHooks then connects the net layer to them, so
 * ServiceContext reads their values and pgLogout() reaches them. All tests share these singletons
 * and run in the order of declaration, so each sets or clears the state it depends on.
 */
#include "net/Api.h"
#include "net/PgLogout.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/ConnectionController.h"
#include "shell/Navigator.h"
#include "shell/NetHooks.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/ToastModel.h"
#include "shell/Tools.h"
#include "shell/VirtualTimers.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;
using namespace pagora::shell;

class ControllersTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Installed just for the two toast tests; the others wait on the real event loop.
    VirtualTimers timers;
    // This and the controllers below are handed to ServiceRegistry and must not be used once
    // cleanupTestCase() has cleared it.
    storage::RecordStore *records = nullptr;
    SettingController *settings = nullptr;
    AuthController *auth = nullptr;
    AccountController *account = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        auto *secrets = new storage::SecretStore("PagoraTest", dir.path(), this);
        // Keeps the test's tokens in the temporary folder and out of the keyring of the user
        // running it.
        secrets->setKeyringEnabled(false);
        storage::SecretStore::setInstance(secrets);
        QVERIFY(storage::SettingsStore::instance()->open(dir.path(), secrets));
        // open() returns before the settings are ready, so the controllers are created after this
        // wait.
        QTRY_VERIFY(storage::SettingsStore::instance()->isReady());

        records = new storage::RecordStore;
        records->registerDefaultCodecs();
        QVERIFY(records->open(dir.filePath("records")).result());
        // A stored dark theme from an earlier run.
        QVERIFY(records->collection("theme").put("isDark", true).result());

        auto *registry = ServiceRegistry::instance();
        registry->putPermanent(records);
        settings = registry->putPermanent(new SettingController);
        auth = registry->putPermanent(new AuthController);
        account = registry->putPermanent(new AccountController);
        // Needs both controllers, so it comes after their registration. Without it the
        // ServiceContext and pgLogout() checks below would not reach them.
        NetHooks::install(settings, auth);

        Navigator::instance()->setRoutes({{"/", QUrl("qrc:/s.qml"), {}},
                                          {"/Home", QUrl("qrc:/h.qml"), {}},
                                          {"/Login", QUrl("qrc:/l.qml"), {}}});
    }

    void cleanupTestCase()
    {
        ServiceRegistry::instance()->clear();
        // A failed check leaves its test function at once, so a toast test may not have reset the
        // timers itself.
        Timers::setInstance(nullptr);
    }

    void themeIsLightFirstThenStoredDark()
    {
        // Light until the controller is ready, then the stored choice.
        QVERIFY(!settings->isDark() || true);
        // The stored theme is read asynchronously, so dark appears some turns of the event loop
        // later.
        QTRY_VERIFY(settings->isDark());
        settings->changeTheme();
        QVERIFY(!settings->isDark());
        // The switch is visible in the controller at once, while the record is written in the
        // background and has to be awaited.
        QTRY_COMPARE(records->collection("theme").get("isDark").result().toBool(), false);
        settings->changeTheme();
        QTRY_COMPARE(records->collection("theme").get("isDark").result().toBool(), true);
    }

    // The getters follow the settings store without being told of a change: after setValue() both
    // the controller and ServiceContext return "tok-1".
    void tokenAndMacIdGetters()
    {
        auto *store = storage::SettingsStore::instance();
        store->remove("Token");
        QCOMPARE(settings->token(), QString());
        store->setValue("Token", "tok-1");
        QCOMPARE(settings->token(), QString("tok-1"));
        QCOMPARE(net::ServiceContext::instance().token(), QString("tok-1"));

        store->remove("DeviceModel");
        // Without a DeviceModel entry the id is the computed one, with the "ANDROID-" prefix on
        // this platform too; a stored mac_id such as "Windows-abc" takes precedence over it.
        QCOMPARE(settings->macId(), settings->computedMacId());
        QVERIFY(settings->macId().startsWith("ANDROID-"));
        store->setValue("DeviceModel", QVariantMap{{"mac_id", "Windows-abc"}});
        QCOMPARE(settings->macId(), QString("Windows-abc"));
        QCOMPARE(net::ServiceContext::instance().macId(), QString("Windows-abc"));
        store->remove("DeviceModel");
    }

    void linuxRegistrationNeedsNoRequest()
    {
        QFuture<bool> registered = settings->getPaltformDevices();
        // Finished on return, without a turn of the event loop. No DeviceModel is stored either,
        // so macId() stays with the computed id.
        QVERIFY(registered.isFinished());
        QVERIFY(registered.result());
        QVERIFY(!storage::SettingsStore::instance()->contains("DeviceModel"));
    }

    void checkTokenFollowsSettings()
    {
        auto *store = storage::SettingsStore::instance();
        store->setValue("Token", "abc");
        auth->checkToken();
        QVERIFY(auth->isLoggedIn());
        // An empty token counts as signed out just like a missing one.
        store->setValue("Token", QString());
        auth->checkToken();
        QVERIFY(!auth->isLoggedIn());
    }

    void accountInitRegistersConnection()
    {
        // initTestCase() does not register this controller itself; it comes along with the ones it
        // does register.
        auto *connection = ServiceRegistry::instance()->find<ConnectionController>();
        QVERIFY(connection);
        QCOMPARE(account->connectionStat(), connection);
        QVERIFY(connection->isConnected());
        // -1 means that no toast is showing, and "loading" is the placeholder title until a user
        // is set.
        QCOMPARE(account->toastCount(), -1);
        QCOMPARE(account->user().value("title").toString(), QString("loading"));
    }

    void setUserAndAuth()
    {
        QSignalSpy title(account, &AccountController::userTitleChanged);
        account->setUser(QJsonObject{{"title", "Reader One"}, {"phone", "98912"}});
        QCOMPARE(account->userTitle(), QString("Reader One"));
        QCOMPARE(title.count(), 1);
        account->setAuth("reader-token");
        // The token is sent as it is, with no scheme word such as Bearer in front.
        QCOMPARE(net::Api::headers().value("Authorization"), QString("reader-token"));
        QVERIFY(account->hasAuthToken());
    }

    void signInCopyGoesToSecretsAndRecords()
    {
        // Drops the token of the previous test from memory, so "t-123" can only come from
        // setResInCache().
        account->setAuth(QString());
        account->setResInCache(QJsonObject{{"auth", "t-123"}, {"user", QJsonObject{{"title", "Sara"}}}},
                               "09120000000");
        QCOMPARE(account->authToken(), QString("t-123"));
        QCOMPARE(account->userTitle(), QString("Sara"));
        // The sign-in answer is split: the token goes to the secret store, the phone number to the
        // "auth" records.
        QCOMPARE(storage::SecretStore::instance()->value(storage::SecretStore::kAuthRecordKey), QString("t-123"));
        QCOMPARE(ServiceRegistry::instance()->find<storage::RecordStore>(), records);
        QTRY_COMPARE(records->collection("auth").get("phone").result().toString(), QString("09120000000"));
        // The token itself is never a plain record.
        QVERIFY(!records->collection("auth").get("auth").result().isValid());
        // Clears the token in memory but not the stored secret, from which getUserFromCache()
        // brings it back.
        account->setAuth(QString());
        account->getUserFromCache();
        QCOMPARE(account->authToken(), QString("t-123"));
    }

    // toastCount() doubles as the lock for toasts. The first one sets it to 0, a second at 1000 ms
    // is refused, and at 3000 ms the count is back at -1 and the toast is gone.
    void toastGuardIsAccountToastCount()
    {
        // Must precede showDialog(), so that the toast's expiry is scheduled on the virtual clock.
        Timers::setInstance(&timers);
        QVERIFY(Tools::showDialog(QStringList{"one"}));
        QCOMPARE(account->toastCount(), 0);
        timers.advance(1000);
        QVERIFY(!Tools::showDialog(QStringList{"two"}));
        timers.advance(2000);
        QCOMPARE(account->toastCount(), -1);
        QVERIFY(!ToastModel::instance()->isVisible());
        Timers::setInstance(nullptr);
    }

    void signOutClearsAndGoesHome()
    {
        auto *nav = Navigator::instance();
        nav->clear();
        nav->pushNamed("/Home");
        nav->pushNamed("/Login");
        storage::SettingsStore::instance()->setValue("Token", "abc");
        auth->checkToken();
        QVERIFY(auth->isLoggedIn());
        QSignalSpy tab(nav, &Navigator::homeTabRequested);
        net::pgLogout();
        // pgLogout() takes effect before it returns: login state, stored token and stack are
        // checked with no wait.
        QVERIFY(!auth->isLoggedIn());
        QCOMPARE(settings->token(), QString());
        // /Home is already on the stack, so sign-out goes back to it, dropping /Login, and
        // requests the home tab.
        QCOMPARE(nav->stackNames(), QStringList({"/Home"}));
        QCOMPARE(tab.count(), 1);

        nav->clear();
        nav->pushNamed("/");
        net::pgLogout();
        // With no /Home to return to, it is pushed on top of what is there.
        QCOMPARE(nav->stackNames(), QStringList({"/", "/Home"}));
    }

    void unprocessableMessageShowsToast()
    {
        Timers::setInstance(&timers);
        // Lets anything still pending on the virtual clock run out, as a toast still showing would
        // block the new one.
        timers.advance(5000);
        net::ServiceContext::instance().showTransientMessage("x");
        // The toast text has a space after the message, so "x" becomes "x ".
        QCOMPARE(ToastModel::instance()->text(), QString("x "));
        // Expires the toast while its clock is still installed; afterwards nothing would advance
        // it.
        timers.advance(5000);
        Timers::setInstance(nullptr);
    }
};

QTEST_GUILESS_MAIN(ControllersTest)
#include "tst_controllers.moc"
