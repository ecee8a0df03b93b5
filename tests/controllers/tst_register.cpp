/*
 * Drives the registration form against a running pagora-store, from the typed fields through the
 * code request to the signed-in start route. The tests set fields on the controller and read back
 * its errors, its command and the current route. phoneVerification returns a future, so a request
 * that goes out is waited for in f.settle before its outcome is read; on success the flow goes on
 * in the OTPController taken from the service registry. The store is started once, while beginTest
 * and endTest of the shared fixture bracket the single tests.
 */
#include "tst_login_support.h"
#include "support/SecretCompare.h"

#include "features/auth/OTPController.h"
#include "features/auth/RegisterController.h"

using namespace pagora;
using auth::OTPController;
using auth::RegisterController;

class TestRegister : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;

    // Resets the stack to /Home first, so a route left by an earlier step cannot lie under the
    // form. The lookup follows the push, so that it asks for the controller of the page just
    // opened.
    RegisterController *openRegister()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Register"));
        return shell::ServiceRegistry::instance()->find<RegisterController>();
    }

    // Fills in a complete form and ticks the terms, which leaves the phone as the one input a test
    // varies. A test about the terms has to untick them afterwards.
    void fill(RegisterController *form, const QString &phone)
    {
        form->setFullName(QStringLiteral("مریم کاظمی"));
        form->setPhone(phone);
        form->setPassword(QStringLiteral("secret-1"));
        form->setTermsAccepted(true);
    }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void termsUncheckedKeepsButtonDisabledSilently()
    {
        RegisterController *form = openRegister();
        QVERIFY(form);
        fill(form, QStringLiteral("09351112233"));
        QVERIFY(form->isFormValid());
        form->setTermsAccepted(false);
        QVERIFY(!form->isFormValid());
        // Only the hidden terms entry: no message under any field.
        QCOMPARE(form->errors().keys(), QStringList{QStringLiteral("termsCheck")});
        // An invalid form gives back a future that is already finished with false. isFinished is
        // tested first because result() would block on a pending one.
        QFuture<bool> sent = form->phoneVerification();
        QVERIFY(sent.isFinished() && !sent.result());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Register"));
    }

    void fieldMessages()
    {
        RegisterController *form = openRegister();
        // Ticking the terms on an otherwise untouched form is enough for the three text fields to
        // report their messages.
        form->setTermsAccepted(true);
        QCOMPARE(form->errors().value(QStringLiteral("fullName")).toString(), QStringLiteral("نام و نام خانوادگی را وارد نمایید"));
        QCOMPARE(form->errors().value(QStringLiteral("phone")).toString(), QStringLiteral("شماره موبایل باید بیشتر از ۹ کاراکتر باشد"));
        QCOMPARE(form->errors().value(QStringLiteral("password")).toString(), QStringLiteral("کلمه عبور باید بیشتر از ۶ کاراکتر باشد"));
        form->setPhone(QStringLiteral("۰۹۳۵abc"));
        QVERIFY(form->errors().contains(QStringLiteral("phone")));
        QVERIFY(form->command().phone.isEmpty());
        // Persian digits are accepted and sent as Latin ones, with the leading 0 replaced by 98:
        // ۰۹۳۵۱۱۱۲۲۳۳ becomes 989351112233.
        form->setPhone(QStringLiteral("۰۹۳۵۱۱۱۲۲۳۳"));
        QVERIFY(!form->errors().contains(QStringLiteral("phone")));
        QCOMPARE(form->command().phone, QStringLiteral("989351112233"));
        // Letters typed after a good number: no phone is sent, and the message is back.
        form->setPhone(QStringLiteral("09351112233x"));
        QVERIFY(form->command().phone.isEmpty());
        QVERIFY(form->errors().contains(QStringLiteral("phone")));
    }

    void twoStepRegistration()
    {
        RegisterController *form = openRegister();
        // Typed in the international form; the code screen still names it as 0935….
        fill(form, QStringLiteral("+98 935 111 2233"));
        QFuture<bool> asked = form->phoneVerification();
        // Checked before any waiting, since the loading state has to be on from the moment the
        // request starts.
        QVERIFY(form->isLoading());
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        QVERIFY(asked.result());
        QVERIFY(!form->isLoading());
        QVERIFY(!form->command().trackingCode.isEmpty());
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        const QVariantMap args = shell::Navigator::instance()->currentArguments();
        QCOMPARE(args.value(QStringLiteral("screenType")).toString(), QStringLiteral("Register"));
        QCOMPARE(args.value(QStringLiteral("phone")).toString(), QStringLiteral("09351112233"));

        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        QVERIFY(otp);
        QVERIFY(otp->isRegister());
        // Setting the code is all it takes to send it; there is no separate submit call before the
        // wait for the result.
        otp->setCode(test::StoreProcess::demoCode());
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(otp->lastResult());
        QVERIFY(!f.token().isEmpty());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("خوش آمدید")});
        // The whole stack is replaced by the start route, so neither the form nor the code screen
        // is left to go back to.
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/")});
        QCOMPARE(storage::SettingsStore::instance()->value(QStringLiteral("UserInfo")).toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("مریم کاظمی"));
    }

    void codeRequestRefusedKeepsForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("422") << 422;
        QTest::newRow("500") << 500;
    }

    void codeRequestRefusedKeepsForm()
    {
        QFETCH(int, status);
        // The refusal is set up before the form asks for a code, so it is in place when the
        // request arrives.
        QVERIFY(f.store->forceStatus(QStringLiteral("phone/verify"), status, 1));
        RegisterController *form = openRegister();
        fill(form, QStringLiteral("09351112244"));
        QFuture<bool> asked = form->phoneVerification();
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        QVERIFY(!asked.result());
        QVERIFY(!form->isLoading());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Register"));
        QCOMPARE(form->fullName(), QStringLiteral("مریم کاظمی"));
        QVERIFY(form->command().trackingCode.isEmpty());
    }

    void alreadyRegisteredPhoneStaysOnCodeScreen()
    {
        // The demo phone already has an account, yet the code request succeeds; the refusal comes
        // once the code is entered.
        RegisterController *form = openRegister();
        fill(form, test::StoreProcess::demoPhone());
        QFuture<bool> asked = form->phoneVerification();
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        QVERIFY(asked.result());
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        otp->setCode(test::StoreProcess::demoCode());
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(!otp->lastResult());
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        PAGORA_COMPARE_SECRET(otp->code(), test::StoreProcess::demoCode());
        QVERIFY(f.token().isEmpty());
        QCOMPARE(f.toasts.size(), 1); // the service's own message
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestRegister)
#include "tst_register.moc"
