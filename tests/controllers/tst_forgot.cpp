/*
 * Drives the forgotten-password flow against a started pagora-store: a phone number and a new
 * password go into the form, phoneVerification() leads to the code screen, and setting the code
 * either ends on Home or is refused. The store is started once, while beginTest() and endTest() of
 * the shared fixture bracket each test. Controllers are looked up in the service registry after
 * their route is pushed, so the navigation has to come first. Asynchronous steps are waited for
 * with settle() before their results are read.
 */
#include "tst_login_support.h"
#include "support/SecretCompare.h"

#include "features/auth/ForgotPasswordController.h"
#include "features/auth/OTPController.h"

using namespace pagora;
using auth::ForgotPasswordController;
using auth::OTPController;

class TestForgot : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;

    // Puts Home and Login underneath the form, so the flow runs on a stack of three routes. The
    // lookup comes after the last push, and a null result is left for the caller to check.
    ForgotPasswordController *openForgot()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Login"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/ForgotPassword"));
        return shell::ServiceRegistry::instance()->find<ForgotPasswordController>();
    }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void validation_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sentPhone");
        QTest::addColumn<QStringList>("keys");

        // The leading zero gives way to 98, so 09120000000 is sent as 989120000000.
        QTest::newRow("valid") << QStringLiteral("09120000000") << QStringLiteral("abcdef") << QStringLiteral("989120000000") << QStringList();
        // No part of the letters reaches the command, which leaves the bare prefix 98, and only
        // the phone is reported.
        QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("abcdef") << QStringLiteral("98") << QStringList{QStringLiteral("phone")};
        // Eight digits after the zero still become 9891200000 in the command, but the form reports
        // the phone as wrong.
        QTest::newRow("8 after zero") << QStringLiteral("091200000") << QStringLiteral("abcdef") << QStringLiteral("9891200000") << QStringList{QStringLiteral("phone")};
        // Persian digits give the same sent number as the first row, so the error comes from the
        // password alone: five characters are refused where six pass.
        QTest::newRow("5 characters") << QStringLiteral("۰۹۱۲۰۰۰۰۰۰۰") << QStringLiteral("abcde") << QStringLiteral("989120000000") << QStringList{QStringLiteral("password")};
    }

    void validation()
    {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, sentPhone);
        QFETCH(QStringList, keys);
        ForgotPasswordController *form = openForgot();
        QVERIFY(form);
        form->setPhone(phone);
        form->setPassword(password);
        QCOMPARE(form->command().phone, sentPhone);
        // The whole key list is compared, so an extra error fails the row just as a missing one
        // does.
        QCOMPARE(form->errors().keys(), keys);
        QCOMPARE(form->isFormValid(), keys.isEmpty());
    }

    void resetEndsHomeSignedIn()
    {
        ForgotPasswordController *form = openForgot();
        form->setPhone(test::StoreProcess::demoPhone());
        // The demo password again, so other tests can still sign in.
        form->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> asked = form->phoneVerification();
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        QVERIFY(asked.result());
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        QCOMPARE(shell::Navigator::instance()->currentArguments().value(QStringLiteral("screenType")).toString(),
                 QStringLiteral("ForgotPassword"));
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        QVERIFY(otp);
        QVERIFY(!otp->isRegister());
        // The code is accepted in Persian digits, and setting it is enough to start the reset: no
        // separate submit follows.
        otp->setCode(QStringLiteral("۱۲۳۴۵۶"));
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(otp->lastResult());
        // Home, signed in, and the splash never ran.
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
        QVERIFY(!f.token().isEmpty());
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        QVERIFY(auth->isLoggedIn());
        QVERIFY(!auth->profileJson().isEmpty());
        QCOMPARE(f.toasts, QStringList{QStringLiteral("خوش آمدید")});
        QVERIFY(!shell::ServiceRegistry::instance()->isRegisteredByName(QStringLiteral("SplashController")));
        auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
        PAGORA_COMPARE_SECRET(account->authToken(), f.token());
        // A new sign-in at the store must still work after the reset, which holds because the
        // password was reset to the same value.
        QVERIFY(!f.store->signInDemo().isEmpty());
    }

    void resetWithoutHomeUnderneath()
    {
        // ForgotPassword is the only route here, so the flow cannot reach Home by going back to
        // it; the stack must still end as Home alone.
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/ForgotPassword"));
        auto *form = shell::ServiceRegistry::instance()->find<ForgotPasswordController>();
        form->setPhone(test::StoreProcess::demoPhone());
        form->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> asked = form->phoneVerification();
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        otp->setCode(test::StoreProcess::demoCode());
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(otp->lastResult());
        QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/Home")});
    }

    void resetRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("wrong code") << QStringLiteral("code");
        QTest::newRow("500") << QStringLiteral("500");
        QTest::newRow("no body") << QStringLiteral("cut");
    }

    void resetRefused()
    {
        QFETCH(QString, fault);
        ForgotPasswordController *form = openForgot();
        form->setPhone(test::StoreProcess::demoPhone());
        form->setPassword(test::StoreProcess::demoPassword());
        QFuture<bool> asked = form->phoneVerification();
        QVERIFY(f.settle([&] { return asked.isFinished(); }));
        // The fault is set after the code request has finished and names reset-password, so it
        // hits the second step. The "wrong code" row matches neither branch; its fault is the code
        // 999999 given below.
        if (fault == QLatin1String("500"))
            QVERIFY(f.store->forceStatus(QStringLiteral("reset-password"), 500, 1));
        else if (fault == QLatin1String("cut"))
            QVERIFY(f.store->cutBody(QStringLiteral("reset-password"), 1));
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        otp->setCode(fault == QLatin1String("code") ? QStringLiteral("999999") : test::StoreProcess::demoCode());
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        // A refusal also counts as a result: hasResult() turns true, and only lastResult() tells
        // failure from success.
        QVERIFY(!otp->lastResult());
        QVERIFY(!otp->isLoading());
        QVERIFY(!form->isLoading());
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        QVERIFY(f.token().isEmpty());
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestForgot)
#include "tst_forgot.moc"
