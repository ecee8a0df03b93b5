/*
 * Drives the sign-in form from typed phone and password to its effects: field errors, the request
 * sent, the stored token, the toasts and the route stack. Tests go through the shared fixture,
 * which opens a fresh device before each one and takes it down after. A submit() future is awaited
 * with settle(), which runs real I/O while virtual time stands still; waitFor() is used where the
 * clock has to move. Two doubles stand in at the edges, one recording the commands that reach the
 * repository and one keyring that leaves writes pending. The last test also closes the register,
 * new password and profile requests early.
 */
#include "tst_login_support.h"
#include "support/SecretCompare.h"

#include "features/auth/ForgotPasswordController.h"
#include "features/auth/LoginController.h"
#include "features/auth/RegisterController.h"
#include "features/auth/SignInCompletion.h"
#include "storage/Keyring.h"
#include "storage/SecretStore.h"
#include "shell/auth/AuthRepositoryImp.h"

#include <QPointer>
#include <QSignalSpy>

using namespace pagora;
using auth::LoginController;

namespace {

// Records what reaches the service and answers as the real repository would.
class RecordingRepository : public shell::AuthRepository
{
public:
    // Must be set before the first call: every override passes its command on through this pointer
    // without a null check.
    std::shared_ptr<shell::AuthRepository> real;
    QList<shell::LoginCommand> logins;

    QFuture<net::Result<shell::LoginModel>> login(const shell::LoginCommand &command) override
    {
        // Recorded before it is forwarded, so a sign-in counts as sent whatever its answer turns
        // out to be.
        logins.append(command);
        return real->login(command);
    }
    QFuture<net::Result<shell::LoginModel>> register_(const shell::RegisterCommand &c) override { return real->register_(c); }
    QFuture<net::Result<shell::PhoneVerificationModel>> phoneVerification(const shell::ForgotPasswordCommand &c) override
    {
        return real->phoneVerification(c);
    }
    QFuture<net::Result<shell::LoginModel>> forgotPassword(const shell::ForgotPasswordCommand &c) override
    {
        return real->forgotPassword(c);
    }
    QFuture<net::Result<shell::DeviceModel>> devices(const shell::DeviceModelCommand &c) override { return real->devices(c); }
    QFuture<net::Result<shell::VersionModel>> version(const shell::VersionCommand &c) override { return real->version(c); }
};

// A keyring that says "not found" and never answers a write (its prompt left open).
class SilentKeyring : public storage::Keyring
{
public:
    // The answer is queued on the context, so done runs in a later turn of the event loop and not
    // inside read(). If the context is destroyed first, Qt drops the call.
    void read(const QString &, const QString &, QObject *context,
              std::function<void(Status, const QString &)> done) override
    {
        QMetaObject::invokeMethod(context, [done] { done(Status::notFound, QString()); }, Qt::QueuedConnection);
    }
    // The callback is let go without being called, so a caller sees its write as pending for good.
    // Only the counter shows that the write arrived.
    void write(const QString &, const QString &, const std::optional<QString> &, QObject *,
               std::function<void(Status)>) override
    {
        ++writes;
    }
    int writes = 0;
};

} // namespace

// The fixture is shared by all tests: the store process starts once, while settings, records,
// controllers and toasts are made anew around each test function and each data row. A test that
// needs another secret store ends the running round and begins its own.
class TestLogin : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;

    // Puts /Login on top of /Home and returns the controller registered for it. The fixture keeps
    // the binding of /Login but empties that of /Home, so the home screen brings no controllers of
    // its own. Navigation comes first, because the lookup relies on what the route has registered.
    LoginController *openLogin()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Login"));
        return shell::ServiceRegistry::instance()->find<LoginController>();
    }

private slots:
    // Runs once, before any init(). If it fails, Qt Test runs none of the test functions, so they
    // can rely on a running store.
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    // Qt Test calls this after a failed check too, so faults and time-outs set by a test are put
    // back even when it stops halfway.
    void cleanup() { f.endTest(); }

    void formStartsEmptyAndInvalid()
    {
        LoginController *login = openLogin();
        QVERIFY(login);
        QVERIFY(login->phone().isEmpty());
        QVERIFY(login->password().isEmpty());
        QVERIFY(!login->isFormValid());
        // Nothing typed yet: the button waits, but no field is marked wrong.
        QVERIFY(login->errors().isEmpty());
        QVERIFY(!login->validation().flag());
        // One edit of the phone reveals the errors of both fields, the untouched password
        // included, and does so with a single signal. The expected keys stand in alphabetical
        // order.
        QSignalSpy errorsShown(login, &LoginController::errorsChanged);
        login->setPhone(QStringLiteral("0"));
        QCOMPARE(errorsShown.count(), 1);
        QCOMPARE(login->errors().keys(), (QStringList{QStringLiteral("password"), QStringLiteral("phone")}));
        QVERIFY(!login->showPassword());
        login->toggleShowPassword();
        QVERIFY(login->showPassword());
    }

    // The rows sit on both sides of each limit. "091200000" has 9 characters and fails,
    // "0912000000" has 10 and passes; a password of 5 fails and one of 6 passes. "0912abcdefg" is
    // long enough at 11 characters but still fails, so length alone does not decide. An empty
    // message column means that the field must have no error.
    void validation_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("phoneMessage");
        QTest::addColumn<QString>("passwordMessage");

        const QString phoneMsg = QStringLiteral("شماره موبایل باید بیشتر از ۹ کاراکتر باشد");
        const QString passwordMsg = QStringLiteral("کلمه عبور باید بیشتر از ۶ کاراکتر باشد");
        QTest::newRow("8 digits after zero") << QStringLiteral("091200000") << QStringLiteral("abcdef") << phoneMsg << QString();
        QTest::newRow("9 digits after zero") << QStringLiteral("0912000000") << QStringLiteral("abcdef") << QString() << QString();
        QTest::newRow("5 characters") << QStringLiteral("09120000000") << QStringLiteral("abcde") << QString() << passwordMsg;
        QTest::newRow("6 characters") << QStringLiteral("09120000000") << QStringLiteral("abcdef") << QString() << QString();
        QTest::newRow("letters in phone") << QStringLiteral("0912abcdefg") << QStringLiteral("abcdef") << phoneMsg << QString();
        QTest::newRow("persian digits") << QStringLiteral("۰۹۱۲۰۰۰۰۰۰۰") << QStringLiteral("abcdef") << QString() << QString();
    }

    void validation()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, phoneMessage);
        QFETCH(QString, passwordMessage);
        LoginController *login = openLogin();
        login->setPhone(phone);
        login->setPassword(password);
        // A field without an error has no entry, and a missing value reads as an empty string,
        // which equals the empty message of the row.
        QCOMPARE(login->errors().value(QStringLiteral("phone")).toString(), phoneMessage);
        QCOMPARE(login->errors().value(QStringLiteral("password")).toString(), passwordMessage);
        QCOMPARE(login->isFormValid(), phoneMessage.isEmpty() && passwordMessage.isEmpty());
        // An invalid form sends nothing.
        if (!login->isFormValid()) {
            // The refusal comes back as a future that is already finished, so its result can be
            // read without running the event loop.
            QFuture<bool> sent = login->submit();
            QVERIFY(sent.isFinished());
            QVERIFY(!sent.result());
            QVERIFY(!login->isLoading());
        }
    }

    // Eleven Persian digits become a Latin international number: the leading zero goes and 98
    // takes its place, so 09120000000 gives 989120000000. It is checked twice, in the command the
    // form builds and in the one that reaches the repository.
    void persianDigitsGiveLatinUsername()
    {
        auto repository = std::make_shared<RecordingRepository>();
        repository->real = std::make_shared<shell::AuthRepositoryImp>();
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        // Registered by hand instead of through the /Login route, so that the controller works
        // with the recording repository.
        auto *login = shell::ServiceRegistry::instance()->put(new LoginController(repository));
        login->setPhone(QStringLiteral("۰۹۱۲۰۰۰۰۰۰۰"));
        login->setPassword(test::StoreProcess::demoPassword());
        QCOMPARE(login->command().username, QStringLiteral("989120000000"));
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY(sent.result());
        QCOMPARE(repository->logins.size(), 1);
        QCOMPARE(repository->logins.first().username, QStringLiteral("989120000000"));
    }

    void signInStoresTokenAndRestartsSplash()
    {
        LoginController *login = openLogin();
        QCOMPARE(f.routeNames(), (QStringList{QStringLiteral("/Home"), QStringLiteral("/Login")}));
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(test::StoreProcess::demoPassword());
        QVERIFY(login->isFormValid());
        QFuture<bool> sent = login->submit();
        // The loading state is set within submit() itself, before the event loop has run, so the
        // screen can show it at once.
        QVERIFY(login->isLoading());
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY(sent.result());
        // The sign-in has to land in three places that agree: the token setting, the stored user
        // info and the account controller.
        QVERIFY(!f.token().isEmpty());
        const QVariantMap user = storage::SettingsStore::instance()->value(QStringLiteral("UserInfo")).toMap();
        QVERIFY(!user.value(QStringLiteral("title")).toString().isEmpty());
        auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
        PAGORA_COMPARE_SECRET(account->authToken(), f.token());
        QCOMPARE(account->userTitle(), user.value(QStringLiteral("title")).toString());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("خوش آمدید")});
        // It shows over the orange splash, so it is not orange itself.
        const QColor background = shell::ToastModel::instance()->backgroundColor();
        // Checked before the lightness, because an invalid colour has lightness 0 and would pass
        // as dark. The scale runs from 0 to 255.
        QVERIFY(background.isValid());
        QVERIFY(background.lightness() < 80);
        // Back to "/" alone: the splash runs again with the new token.
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/")});
        // The phone is written to the records in the background; waiting here keeps the read below
        // from overtaking that write.
        f.records->waitForIdle();
        QCOMPARE(f.records->get(QStringLiteral("auth"), QStringLiteral("phone")).result().toString(),
                 test::StoreProcess::demoPhoneNormalised());
    }

    // A token that can be kept nowhere (no keyring, and the folder of the owner-only file cannot
    // be written, as on a full disk): the sign-in works for this run, and the user is told it
    // will not last.
    void signInThatCannotBeKeptIsSaid()
    {
        // init() has already begun a round with the usual settings. It is ended first, so that
        // beginTest() can build the controllers on a settings store opened with this test's
        // secrets.
        f.endTest();
        QTemporaryDir folder;
        // A plain file stands where the secret store needs a folder. No directory can be made
        // beneath a file, so "blocker/sub" fails whatever rights the user has.
        QFile blocker(folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        storage::SecretStore secrets(QStringLiteral("PagoraTest"), folder.filePath(QStringLiteral("blocker/sub")));
        secrets.setKeyringEnabled(false);
        storage::SecretStore::setInstance(&secrets);
        f.beginTest([&] { f.settings->open(folder.path(), &secrets); });

        LoginController *login = openLogin();
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY(sent.result());
        QVERIFY(!f.token().isEmpty());
        QVERIFY(f.settle([&] { return !secrets.isKept(storage::SecretStore::kTokenKey); }));
        // Moves virtual time by up to 6000 ms until the notice turns up. Toasts are collected in
        // the order they are shown, so the next check also proves that the welcome came before it.
        QVERIFY(f.waitFor([&] { return f.toasts.contains(auth::SignInCompletion::notKeptText()); }, 6000));
        QCOMPARE(f.toasts.first(), QStringLiteral("خوش آمدید"));
        // The store leaves the process-wide slot with its end; cleanup() ends the test.
    }

    // The keyring holds on to the token (a prompt nobody answers): after a while the owner-only
    // file keeps it, so closing the client then does not lose the sign-in.
    void signInHeldByTheKeyringIsKeptInTheFile()
    {
        // Same exchange of the secret store as in the test above, here with a folder that can be
        // written and a keyring that leaves each write pending.
        f.endTest();
        QTemporaryDir folder;
        auto keyring = std::make_shared<SilentKeyring>();
        storage::SecretStore secrets(QStringLiteral("PagoraTest"), folder.path());
        secrets.setKeyring(keyring);
        storage::SecretStore::setInstance(&secrets);
        f.beginTest([&] { f.settings->open(folder.path(), &secrets); });
        // The keyring answers reads through the event loop, so loading is not over when
        // beginTest() returns. The sign-in waits for it.
        QVERIFY(f.settle([&] { return secrets.isLoaded(); }));

        LoginController *login = openLogin();
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY(sent.result());
        QVERIFY(keyring->writes >= 1);
        // settle() has not moved the virtual clock, so the wait for the keyring has not run out
        // and the file must not be there yet. The next line lets up to 12000 ms pass.
        QVERIFY(!QFile::exists(secrets.fallbackFilePath()));
        QVERIFY(f.waitFor([&] { return QFile::exists(secrets.fallbackFilePath()); }, 12000));
        // The file can exist before its content is complete, so it is opened and read again on
        // each poll until the token is in it.
        QVERIFY(f.settle([&] {
            QFile file(secrets.fallbackFilePath());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(f.token().toUtf8());
        }));
        QVERIFY(secrets.isKept(storage::SecretStore::kTokenKey));
    }

    void wrongPasswordKeepsForm()
    {
        LoginController *login = openLogin();
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(QStringLiteral("not-the-password"));
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        // A refused sign-in is a normal answer of false, and the form stays open with its phone
        // for another try.
        QVERIFY(!sent.result());
        QVERIFY(!login->isLoading());
        QVERIFY(f.token().isEmpty());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Login"));
        QCOMPARE(login->phone(), test::StoreProcess::demoPhone());
        // The service's own 422 message is the only one shown.
        QCOMPARE(f.toasts.size(), 1);
        QVERIFY(f.toasts.first() != QStringLiteral("خوش آمدید"));
    }

    // The strings are keys for the branches of the test below. Its last branch takes whatever the
    // others do not match, so a new row needs a branch of its own or it runs as "unreachable".
    void serviceFailuresKeepForm_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("500") << QStringLiteral("500");
        QTest::newRow("no body") << QStringLiteral("cut");
        QTest::newRow("unreachable") << QStringLiteral("down");
        QTest::newRow("silent") << QStringLiteral("silent");
    }

    void serviceFailuresKeepForm()
    {
        QFETCH(QString, fault);
        // The service address, idle time-out and latency are put back by the fixture's cleanup.
        if (fault == QLatin1String("500"))
            QVERIFY(f.store->forceStatus(QStringLiteral("auth/login"), 500, 1));
        else if (fault == QLatin1String("cut"))
            QVERIFY(f.store->cutBody(QStringLiteral("auth/login"), 1));
        else if (fault == QLatin1String("silent")) {
            // Takes the request and says nothing for longer than the client waits.
            QVERIFY(f.store->setLatency(10'000));
            // Far below the 10000 ms of latency, so the client gives up long before the store
            // would answer.
            net::ServiceContext::instance().setIdleTimeoutMs(300);
        } else
            net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));
        // Opened only after the fault is in place, so that the request is sure to meet it.
        LoginController *login = openLogin();
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> sent = login->submit();
        QVERIFY(f.settle([&] { return sent.isFinished(); }));
        QVERIFY(!sent.result());
        QVERIFY(!login->isLoading());
        QVERIFY(f.token().isEmpty());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Login"));
        PAGORA_COMPARE_SECRET(login->password(), test::StoreProcess::demoPassword());
        // Only the welcome is ruled out, since a failure may show a message of its own.
        QVERIFY(!f.toasts.contains(QStringLiteral("خوش آمدید")));
    }

    void doublePressSendsOnce()
    {
        auto repository = std::make_shared<RecordingRepository>();
        repository->real = std::make_shared<shell::AuthRepositoryImp>();
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        auto *login = shell::ServiceRegistry::instance()->put(new LoginController(repository));
        login->setPhone(test::StoreProcess::demoPhone());
        login->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> first = login->submit();
        // The event loop does not run between the two calls, so the first request is certainly
        // still under way. The second is refused at once with false and never reaches the
        // repository, which is why one login is recorded.
        QFuture<bool> second = login->submit();
        QVERIFY(second.isFinished());
        QVERIFY(!second.result());
        QVERIFY(f.settle([&] { return first.isFinished(); }));
        QCOMPARE(repository->logins.size(), 1);
    }

    // A screen closed while its request is on the way: the answer lands on nothing that is gone,
    // and whoever waits on the request still gets an answer (no sign-in, nothing shown).
    void aScreenClosedBeforeItsAnswerStillFinishes_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("sign-in") << QStringLiteral("sign-in");
        QTest::newRow("register") << QStringLiteral("register");
        QTest::newRow("new password") << QStringLiteral("new password");
        QTest::newRow("profile") << QStringLiteral("profile");
    }

    void aScreenClosedBeforeItsAnswerStillFinishes()
    {
        QFETCH(QString, request);
        // Holds the requests of the three forms until answerAll(). The profile request does not
        // pass through this repository, so it gets a promise of its own.
        auto held = std::make_shared<test::HeldAuthRepository>();
        QPromise<net::Result<QJsonObject>> profile;
        QObject *asker = nullptr;
        QFuture<bool> sent;
        if (request == QLatin1String("sign-in")) {
            auto *login = new LoginController(held);
            login->setPhone(test::StoreProcess::demoPhone());
            login->setPassword(test::StoreProcess::demoPassword());
            sent = login->submit();
            asker = login;
        } else if (request == QLatin1String("register")) {
            auto *form = new auth::RegisterController(held);
            sent = form->registerWithCode(QStringLiteral("12345"));
            asker = form;
        } else if (request == QLatin1String("new password")) {
            auto *form = new auth::ForgotPasswordController(held);
            sent = form->forgotPassword(QStringLiteral("12345"));
            asker = form;
        } else {
            auto *auth = new shell::AuthController;
            // The loader starts the promise only when getProfile() asks for it, which is how the
            // code further down knows whether there is a profile request to answer.
            auth->setProfileLoader([&profile] {
                profile.start();
                return profile.future();
            });
            sent = auth->getProfile();
            asker = auth;
        }
        // Proves that the request is still on the way; without this the deletion below would test
        // nothing.
        QVERIFY(!sent.isFinished());
        // Deleted directly, not with deleteLater(), so the screen is gone before any answer is
        // given. These controllers were not put in the registry, so the test has to delete them
        // itself.
        delete asker;
        // Needs no check of the row, since promises that were never started are skipped; in the
        // profile row it does nothing.
        held->answerAll();
        if (profile.future().isStarted()) {
            // The held requests end in a connection failure, but this one succeeds. The outcome
            // must still be false, because the controller that asked is gone.
            profile.addResult(net::Result<QJsonObject>::ok(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}}));
            profile.finish();
        }
        QVERIFY(f.settle([&] { return sent.isFinished(); }, 3000));
        // Checked before the result is read: a cancelled future may hold none, and a failed check
        // leaves the function here.
        QVERIFY2(!sent.isCanceled(), "the answer was dropped with its screen");
        QCOMPARE(sent.result(), false);
        QVERIFY(f.token().isEmpty());
        QVERIFY(f.toasts.isEmpty());
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestLogin)
#include "tst_login.moc"
