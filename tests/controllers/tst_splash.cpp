/*
 * Starts the client over and over against one running pagora-store process and checks where the
 * splash ends up: on another route, or still on "/" with a dialog and its buttons. A test first
 * puts its conditions in place (version state, stored settings, a fault, an unreachable address),
 * then calls start(), waits, and reads the route stack and the dialog. Conditions must come before
 * start(), because pushing "/" already sets the check going. Settings, records, navigator and the
 * clock are shared through the fixture and singletons, so init() and cleanup() bracket each test.
 * The last test covers the intro pages, which write the FIRST_TIME setting that decides between
 * "/Intro" and "/Home".
 */
#include "tst_login_support.h"

#include "features/splash/IntroController.h"
#include "features/splash/SplashController.h"
#include "shell/Browser.h"
#include "shell/ClientConfig.h"

#include "net/Api.h"
#include "storage/SecretStore.h"
#include "support/Await.h"
#include "support/SecretCompare.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

using namespace pagora;
using splash::SplashController;

namespace {

// The system's browser: opens only the pages it is told to, and keeps every page it was asked for.
class PickyBrowser : public shell::Browser
{
public:
    // The address is noted before the decision, so a refused page appears in tried as well. With
    // takes empty, as init() leaves it, every page is refused.
    bool open(const QUrl &url) override
    {
        tried.append(url);
        return takes.contains(url);
    }
    QList<QUrl> tried;
    QList<QUrl> takes;
};

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;
    // Handed to shell::Browser by pointer in init() and taken out again in cleanup(). As a member
    // it outlives every test that uses it.
    PickyBrowser browser;
    // Counts the calls of the quit handler that start() installs, so "close" can be pressed
    // without ending the test process.
    int quits = 0;

    // Asks the registry afresh on each call. A later start counts its versionRequests() from zero
    // again, so a pointer from an earlier start must not be used to judge the next one.
    SplashController *splashController()
    {
        return shell::ServiceRegistry::instance()->find<SplashController>();
    }

    // Starts the client: "/" as the only route, which puts the splash controller and runs its check.
    SplashController *start()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/"));
        SplashController *splash = splashController();
        // A missing controller is handed back as null, so that the caller's QVERIFY can report it
        // instead of a crash here.
        if (splash)
            splash->setQuitHandler([this] { ++quits; });
        return splash;
    }

    // Waits until the check has asked for a dialog or has moved on from "/".
    bool settled(SplashController *splash)
    {
        // Three endings stop the wait, and the result does not tell which one came, so callers
        // check the route or the dialog next. The stage "stay" covers a check that ends on "/"
        // without a dialog; without it such a start would only end at the time limit. A dialog
        // that is already showing also ends the wait at once.
        return f.waitFor([&] {
            return f.currentRoute() != QLatin1String("/") || !splash->dialog().isEmpty()
                || splash->stage() == QLatin1String("stay");
        });
    }

    // Gives the labels in the order of the dialog, and tests compare the whole list, so a moved or
    // extra button fails too. With no dialog the result is an empty list.
    QStringList buttons(SplashController *splash) const
    {
        return splash->dialog().value(QStringLiteral("buttons")).toStringList();
    }

private slots:
    void initTestCase()
    {
        // When this fails, Qt Test runs none of the test functions, so they can take a running
        // store for granted.
        QVERIFY2(f.startStore(), "pagora-store did not start");
        shell::ClientConfig config;
        QString error;
        // The arguments are laid out like a command line, program name first, and the empty
        // environment keeps variables of the machine out of the result. Both an application store
        // link and a web address are given, so that updateOpensOnlyTheWebPage can show that just
        // the second one is used.
        QVERIFY(config.resolve({QStringLiteral("pagora"), QStringLiteral("--store-link"),
                                QStringLiteral("appstore://details?id=pagora"), QStringLiteral("--store-web-url"),
                                QStringLiteral("https://apps.example.org/pagora")},
                               QProcessEnvironment(), &error));
        shell::ClientConfig::setCurrent(config);
    }

    void init()
    {
        f.beginTest();
        browser.tried.clear();
        browser.takes.clear();
        shell::Browser::setInstance(&browser);
        quits = 0;
        // The store process is shared by all tests, so each one begins from a known answer instead
        // of, say, the "required" that an earlier test asked for.
        QVERIFY(f.store->setVersionState(QStringLiteral("up to date")));
    }

    void cleanup()
    {
        // Qt Test calls cleanup() also after a test that stopped at a failed check, so the
        // replaced instances do not reach the next test.
        f.endTest();
        storage::SecretStore::setInstance(nullptr);
        shell::Browser::setInstance(nullptr);
    }

    void firstStartGoesToIntro()
    {
        SplashController *splash = start();
        QVERIFY(splash);
        QVERIFY(settled(splash));
        // The whole stack is compared: "/Intro" alone means that "/" was replaced and is not lying
        // underneath.
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Intro")});
        QVERIFY(splash->dialog().isEmpty());
    }

    void introDoneGoesHome()
    {
        // A missing value counts as a first start, as the test before shows; a stored false is
        // what finishing the intro leaves behind.
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        SplashController *splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
    }

    void versionCheckedAtMostOnceInTenDays()
    {
        SplashController *splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(splash->versionRequests(), 1);
        // Lets record writes that are still under way finish, so the next start finds what this
        // one stored, as a new process would.
        f.records->waitForIdle();

        // A second start nine days later: no request.
        f.timers->setNowMs(f.timers->nowMs() + 9LL * 24 * 3600 * 1000);
        splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(splash->versionRequests(), 0);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));

        // Ten days after the check: asked again.
        f.timers->setNowMs(f.timers->nowMs() + 1LL * 24 * 3600 * 1000);
        splash = start();
        QVERIFY(settled(splash));
        // The start on day nine must not have begun a new pause. Counted from the first check, 9 +
        // 1 = 10 days have gone and a request is due; counted from the second start it would be
        // one day, and this would be 0.
        QCOMPARE(splash->versionRequests(), 1);
    }

    void versionAnswers_data()
    {
        // An empty expected list means that no dialog is shown and the start goes on. The
        // registered column decides whether a DeviceModel is stored beforehand.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("up to date") << QStringLiteral("up to date") << false << QStringList();
        // A state the client does not know must not hold anyone up: it is handled like "up to
        // date".
        QTest::newRow("unknown state") << QStringLiteral("beta") << false << QStringList();
        QTest::newRow("not required") << QStringLiteral("not required") << false
                                      << QStringList{SplashController::kUpdate, SplashController::kNotNow};
        QTest::newRow("required, never registered")
            << QStringLiteral("required") << false << QStringList{SplashController::kClose, SplashController::kUpdate};
        // An earlier registration adds the offline button to the end of the list; the row before
        // has the same state without it.
        QTest::newRow("required, registered before")
            << QStringLiteral("required") << true
            << QStringList{SplashController::kClose, SplashController::kUpdate, SplashController::kOffline};
    }

    void versionAnswers()
    {
        QFETCH(QString, state);
        QFETCH(bool, registered);
        QFETCH(QStringList, expected);
        QVERIFY(f.store->setVersionState(state));
        if (registered)
            storage::SettingsStore::instance()->setValue(QStringLiteral("DeviceModel"),
                                                         QVariantMap{{QStringLiteral("mac_id"), QStringLiteral("m")}});
        SplashController *splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(buttons(splash), expected);
        if (expected.isEmpty()) {
            QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
            return;
        }
        QCOMPARE(splash->dialog().value(QStringLiteral("title")).toString(), QStringLiteral("بروز رسانی"));
        QVERIFY(!splash->dialog().value(QStringLiteral("content")).toString().isEmpty());
        QStringList texts;
        for (const QVariant &t : splash->dialog().value(QStringLiteral("texts")).toList())
            texts.append(t.toString());
        QVERIFY(texts.contains(QStringLiteral("دریافت آخرین نسخه")));
        // The dialog holds the splash: nothing moves while it shows.
        f.waitFor([] { return false; }, 2000);
        // The condition of the wait above never holds, so it uses up its 2000 ms. That is twice
        // the second after which a start without a token moves on, so a dialog that failed to hold
        // the splash would show here as "/Intro".
        QCOMPARE(f.currentRoute(), QStringLiteral("/"));
    }

    // "بستن" ends the process, and a restart must not slip past the update: every start asks again
    // and shows the dialog, also when the service cannot be reached, until an answer says
    // otherwise; from then on the ten-day pause holds again.
    void requiredUpdateIsAskedAtEveryStart()
    {
        // 86,400,000 ms. Every step in this test is one day and so lies well inside the ten-day
        // pause: a request after a single day can only come from the "required" answer before it.
        constexpr qint64 day = 24LL * 3600 * 1000;
        QVERIFY(f.store->setVersionState(QStringLiteral("required")));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(splash->dialog().value(QStringLiteral("kind")).toString(), QStringLiteral("required"));
        // Kept for the day without a service: no answer arrives then, so the same text can only
        // come from what was stored.
        const QString message = splash->dialog().value(QStringLiteral("content")).toString();
        splash->dialogAction(SplashController::kClose);
        QCOMPARE(quits, 1);
        f.records->waitForIdle();

        f.timers->setNowMs(f.timers->nowMs() + day);
        splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(splash->versionRequests(), 1);
        QCOMPARE(splash->dialog().value(QStringLiteral("kind")).toString(), QStringLiteral("required"));
        f.records->waitForIdle();

        // Unreachable the next day: the last answer stands.
        f.timers->setNowMs(f.timers->nowMs() + day);
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        splash = start();
        QVERIFY(f.settle([&] { return !splash->dialog().isEmpty(); }));
        // Put back as soon as the dialog is up, since the next start has to reach the store again.
        // The address must be wrong before start(), as the check begins there.
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QCOMPARE(splash->dialog().value(QStringLiteral("kind")).toString(), QStringLiteral("required"));
        QCOMPARE(splash->dialog().value(QStringLiteral("content")).toString(), message);
        QCOMPARE(buttons(splash), (QStringList{SplashController::kClose, SplashController::kUpdate}));
        f.records->waitForIdle();

        // Updated (the service says so): the start goes on, and the next one makes no request.
        QVERIFY(f.store->setVersionState(QStringLiteral("up to date")));
        f.timers->setNowMs(f.timers->nowMs() + day);
        splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(splash->versionRequests(), 1);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
        f.records->waitForIdle();
        f.timers->setNowMs(f.timers->nowMs() + day);
        splash = start();
        QVERIFY(settled(splash));
        // The "up to date" answer one day earlier has ended the asking at every start, and the
        // pause counts from that answer.
        QCOMPARE(splash->versionRequests(), 0);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
    }

    void notNowContinues()
    {
        QVERIFY(f.store->setVersionState(QStringLiteral("not required")));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        splash->dialogAction(SplashController::kNotNow);
        QVERIFY(splash->dialog().isEmpty());
        // The dialog is gone as soon as the button is handled, but the route may change later, so
        // only the route is waited for.
        QVERIFY(f.waitFor([&] { return f.currentRoute() == QLatin1String("/Intro"); }));
    }

    // Only web addresses go to the browser (the application store's own scheme would go to
    // whatever program claims it). When the page opens, the dialog stays as it was; when it does
    // not, the dialog shows the address and a button that copies it.
    void updateOpensOnlyTheWebPage()
    {
        const QUrl page(QStringLiteral("https://apps.example.org/pagora"));
        QCOMPARE(SplashController::updatePages(), QList<QUrl>{page});
        QVERIFY(f.store->setVersionState(QStringLiteral("required")));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        const QString message = splash->dialog().value(QStringLiteral("content")).toString();
        const QStringList offered = buttons(splash);
        browser.takes = {page};
        splash->dialogAction(SplashController::kUpdate);
        QCOMPARE(browser.tried, QList<QUrl>{page});
        QCoreApplication::processEvents(); // the browser's word comes after the call
        QCOMPARE(splash->dialog().value(QStringLiteral("content")).toString(), message);
        QCOMPARE(buttons(splash), offered);

        // Cleared so that the checks below count only the presses from here on: one after the
        // first refusal, two after the second.
        browser.tried.clear();
        browser.takes.clear();
        splash->dialogAction(SplashController::kUpdate);
        QVERIFY(f.waitFor([&] { return buttons(splash).contains(SplashController::kCopyAddress); }));
        QCOMPARE(browser.tried, QList<QUrl>{page});
        const QString shown = splash->dialog().value(QStringLiteral("content")).toString();
        // The note is added after the service's message and does not replace it, so the reason for
        // the update stays readable.
        QVERIFY2(shown.startsWith(message) && shown.contains(QStringLiteral("مرورگر باز نشد")), qPrintable(shown));
        QCOMPARE(splash->dialog().value(QStringLiteral("address")).toString(), page.toString());
        QCOMPARE(buttons(splash), offered + QStringList{SplashController::kCopyAddress});
        // A second refusal does not repeat the note.
        splash->dialogAction(SplashController::kUpdate);
        QVERIFY(f.waitFor([&] { return browser.tried.size() == 2; }));
        // Gives work that follows the second refusal time to run. Without it an unchanged text
        // might only mean that the refusal had not been handled yet.
        f.timers->advance(10);
        QCOMPARE(splash->dialog().value(QStringLiteral("content")).toString(), shown);

        // Emptied first, so that text left from earlier cannot make the next check pass.
        QGuiApplication::clipboard()->clear();
        splash->dialogAction(SplashController::kCopyAddress);
        QCOMPARE(QGuiApplication::clipboard()->text(), page.toString());
        QCOMPARE(f.currentRoute(), QStringLiteral("/"));
        QCOMPARE(quits, 0);
    }

    void closeEndsProcess()
    {
        QVERIFY(f.store->setVersionState(QStringLiteral("required")));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        splash->dialogAction(SplashController::kClose);
        QCOMPARE(quits, 1);
        // A button the dialog does not offer does nothing.
        splash->dialogAction(SplashController::kOffline);
        // No DeviceModel is stored here, so the dialog offers close and update only. Had the
        // offline press been obeyed, the route would now be "/Home".
        QCOMPARE(f.currentRoute(), QStringLiteral("/"));
    }

    void offlineFromRequiredDialog()
    {
        QVERIFY(f.store->setVersionState(QStringLiteral("required")));
        storage::SettingsStore::instance()->setValue(QStringLiteral("DeviceModel"),
                                                     QVariantMap{{QStringLiteral("mac_id"), QStringLiteral("m")}});
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        SplashController *splash = start();
        QVERIFY(settled(splash));
        splash->dialogAction(SplashController::kOffline);
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
        // A normal start ends on "/Home" as well; this argument is what tells the two apart.
        QCOMPARE(shell::Navigator::instance()->currentArguments().value(QStringLiteral("offline")).toBool(), true);
    }

    void noTokenWaitsOneSecond()
    {
        SplashController *splash = start();
        // The version answer arrives without moving the clock.
        QVERIFY(f.settle([&] { return splash->versionRequests() == 1 && !splash->isLoading(); }));
        f.drain(200);
        // 999 ms must leave the route alone and the 1 ms below completes the second. The waits in
        // this test use settle() and not settled(), because the clock has to stand still between
        // these two steps.
        f.timers->advance(999);
        f.drain(50);
        QCOMPARE(f.currentRoute(), QStringLiteral("/"));
        f.timers->advance(1);
        QVERIFY(f.settle([&] { return f.currentRoute() == QLatin1String("/Intro"); }));
    }

    void storedTokenLoadsProfile()
    {
        const QString token = f.store->signInDemo();
        QVERIFY(!token.isEmpty());
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        SplashController *splash = start();
        // The clock is not advanced by hand here: with a stored token the start does not depend on
        // the one-second wait.
        QVERIFY(f.settle([&] { return f.currentRoute() == QLatin1String("/Home"); }));
        Q_UNUSED(splash);
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        QVERIFY(!auth->profileJson().isEmpty());
        QVERIFY(f.toasts.isEmpty());
    }

    // Settings → delete all data keeps "Token" but takes the reader's copy of the sign-in with the
    // local records. The next start is signed in with every request working: the reader's own
    // requests carry the token again, and the copy is back in the records.
    void startAfterDeletingAllDataIsWhole()
    {
        // init() has already begun a test with the usual settings. It is ended and begun again
        // with a hook that opens the settings in a temporary folder together with this test's own
        // secret store.
        f.endTest();
        QTemporaryDir folder;
        storage::SecretStore secrets(QStringLiteral("PagoraTest"), folder.path());
        secrets.setKeyringEnabled(false);
        storage::SecretStore::setInstance(&secrets);
        f.beginTest([&] { QVERIFY(f.settings->open(folder.path(), &secrets)); });
        QVERIFY(f.store->setVersionState(QStringLiteral("up to date")));

        const QString token = f.store->signInDemo();
        QVERIFY(!token.isEmpty());
        auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        // Writes the reader's copy of the sign-in, which the erasing must remove and the next
        // start must bring back. Without it the check for an empty value below would prove
        // nothing.
        account->setResInCache(QJsonObject{{QStringLiteral("auth"), token}}, test::StoreProcess::demoPhoneNormalised());
        auto *settingController = shell::ServiceRegistry::instance()->find<shell::SettingController>();
        // An empty handler, so that a request to quit during the erasing does not end the test
        // process.
        settingController->setQuit([] {});
        QVERIFY(test::await(settingController->eraseLocalData()));
        QVERIFY(secrets.value(storage::SecretStore::kAuthRecordKey).isEmpty());

        // The next start: the long-lived controllers begin as in a new process.
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        auth->checkToken();
        SplashController *splash = start();
        QVERIFY(f.settle([&] { return f.currentRoute() == QLatin1String("/Home"); }));
        Q_UNUSED(splash);
        QVERIFY(auth->isLoggedIn());
        PAGORA_COMPARE_SECRET(account->authToken(), token);
        // A request of the reader's own kind is taken by the service.
        const net::ApiAnswer answer = test::await(net::Api::get(f.store->baseUrl() + QStringLiteral("/api/library")));
        QCOMPARE(answer.statusCode, 200);
        PAGORA_COMPARE_SECRET(secrets.value(storage::SecretStore::kAuthRecordKey), token);
        f.records->waitForIdle();
        QCOMPARE(test::await(f.records->get(QStringLiteral("auth"), QStringLiteral("phone"))).toString(),
                 test::StoreProcess::demoPhoneNormalised());
    }

    void expiredTokenSignsOut()
    {
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), QStringLiteral("no-longer-valid"));
        SplashController *splash = start();
        QVERIFY(f.settle([&] { return splash->stage() == QLatin1String("stay") || f.toasts.size() > 0; }));
        // The wait before accepts any toast or the stage "stay" as a sign that the check has
        // ended; this one insists on the message about the expired token.
        QVERIFY(f.settle([&] { return f.toasts.contains(QStringLiteral("توکن منقضی شده است")); }));
        // The refused token was dropped by the request layer, which showed the home screen.
        QVERIFY(f.token().isEmpty());
        QVERIFY(!shell::ServiceRegistry::instance()->find<shell::AuthController>()->isLoggedIn());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
    }

    void unreachableServiceShowsErrorDialog_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("never registered") << false;
        QTest::newRow("registered before") << true;
    }

    void unreachableServiceShowsErrorDialog()
    {
        QFETCH(bool, registered);
        if (registered)
            storage::SettingsStore::instance()->setValue(QStringLiteral("DeviceModel"),
                                                         QVariantMap{{QStringLiteral("mac_id"), QStringLiteral("m")}});
        // Nothing listens on port 9 of the loopback host (the fixture puts the address back).
        net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        SplashController *splash = start();
        QVERIFY(f.settle([&] { return !splash->dialog().isEmpty(); }));
        net::ServiceContext::instance().setBaseAddress(f.store->baseUrl());
        QCOMPARE(splash->dialog().value(QStringLiteral("title")).toString(), QStringLiteral("خطایی پیش آمد."));
        QCOMPARE(splash->dialog().value(QStringLiteral("content")).toString(), QStringLiteral("لطفاً دوباره امتحان کنید."));
        QStringList expected{SplashController::kRetry};
        if (registered)
            expected.append(SplashController::kOffline);
        QCOMPARE(buttons(splash), expected);
        QCOMPARE(f.currentRoute(), QStringLiteral("/"));

        // The check counts from when it was made, answered or not: the retry does not ask again
        // and now gets through.
        splash->dialogAction(SplashController::kRetry);
        // settled() would return at once for the old dialog, so this relies on the retry having
        // taken it down before dialogAction() returns.
        QVERIFY(settled(splash));
        // The retry runs on the same controller, so its count goes on: 1 is the failed request
        // alone, and asking again would have made it 2.
        QCOMPARE(splash->versionRequests(), 1);
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
    }

    void serviceErrorsShowErrorDialog_data()
    {
        QTest::addColumn<int>("status");
        // A server error and a refused request are treated alike: both lead to the dialog with the
        // retry button, and the retry carries the start on to "/Intro".
        QTest::newRow("500") << 500;
        QTest::newRow("422") << 422;
    }

    void serviceErrorsShowErrorDialog()
    {
        QFETCH(int, status);
        QVERIFY(f.store->forceStatus(QStringLiteral("get/version"), status, 1));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        QCOMPARE(buttons(splash), QStringList{SplashController::kRetry});
        splash->dialogAction(SplashController::kRetry);
        QVERIFY(settled(splash));
        QCOMPARE(f.currentRoute(), QStringLiteral("/Intro"));
    }

    void cutVersionAnswerShowsErrorDialog()
    {
        QVERIFY(f.store->cutBody(QStringLiteral("get/version"), 1));
        SplashController *splash = start();
        QVERIFY(settled(splash));
        // An answer whose body breaks off is handled like a failed request, not like an unknown
        // version state, which would let the start go on.
        QCOMPARE(buttons(splash), QStringList{SplashController::kRetry});
    }

    // The splash closed while the version is asked: the answer lands on nothing that is gone.
    void closedWhileTheVersionIsAskedFinishesQuietly()
    {
        auto held = std::make_shared<test::HeldAuthRepository>();
        // Made directly and not through the navigator, so the test owns it and can delete it at a
        // chosen moment. The repository is shared, so it is still there to answer afterwards.
        auto *splash = new SplashController(held);
        QFuture<bool> checked = splash->checkVersion();
        // The request must really be under way before the controller is deleted; otherwise the
        // late answer would not be tested.
        QVERIFY(f.settle([&] { return held->versionAnswer.future().isStarted(); }));
        delete splash;
        held->answerAll();
        // The future has to finish even though its controller is gone, or whoever waits for it
        // would hang.
        QVERIFY(f.settle([&] { return checked.isFinished(); }, 3000));
        QVERIFY(f.routeNames().isEmpty());
        QVERIFY(f.toasts.isEmpty());
    }

    void skipOnFirstPageActsAsEnterOnLast()
    {
        QStringList stacks[2];
        QVariant firstTime[2];
        for (int run = 0; run < 2; ++run) {
            // Removed in each run, so the value read at the end was written by that run and is not
            // left over from the one before.
            storage::SettingsStore::instance()->remove(QStringLiteral("FIRST_TIME"));
            shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Intro"));
            splash::IntroController intro;
            if (run == 1) {
                // Five presses are more than the pages allow: the index goes 0, 1, 2, 3 and then
                // stays at 3, the last page.
                for (int i = 0; i < 5; ++i)
                    intro.next();
                QVERIFY(intro.isLastPage());
                QCOMPARE(intro.currentPage(), 3);
            } else {
                QCOMPARE(intro.currentPage(), 0);
            }
            intro.setFirstTime(); // "Skip" on page 1, "ورود" on page 4
            stacks[run] = f.routeNames();
            firstTime[run] = storage::SettingsStore::instance()->value(QStringLiteral("FIRST_TIME"));
        }
        QCOMPARE(stacks[0], QStringList{QStringLiteral("/Home")});
        QCOMPARE(stacks[1], stacks[0]);
        QCOMPARE(firstTime[0], QVariant(false));
        QCOMPARE(firstTime[1], firstTime[0]);
    }
};

#include "support/QmlTestMain.h"
// TestSplash is a Q_OBJECT class defined in a .cpp file, so its moc output has to be included in
// this same file, after the class.
PAGORA_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
