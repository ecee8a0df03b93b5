/*
 * Takes a registration to the screen where the texted code is typed, then checks the countdown
 * before a resend, the handling of typed and pasted codes, the masked phone number and the release
 * of the controller. Most tests go through reachCodeScreen(), which fills the form and leaves /OTP
 * on top of /Register; the code screen then works together with that form, which holds the
 * tracking code and sends the resend request. Two tests open /OTP directly to see it without a
 * form below. Time moves only when a test advances the fixture's timers, so two minutes pass at
 * once.
 */
#include "tst_login_support.h"

#include "features/auth/OTPController.h"
#include "features/auth/RegisterController.h"

#include <QPointer>

using namespace pagora;
using auth::OTPController;
using auth::RegisterController;

class TestOtp : public QObject
{
    Q_OBJECT

private:
    test::AuthFixture f;

    // Registration up to the code screen for a new number.
    OTPController *reachCodeScreen(const QString &phone)
    {
        // The stack is cleared down to /Home first, so no screen of an earlier test is left below.
        // Pushing /Register is what makes the form's controller available in the registry, so the
        // lookup has to come after it.
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Register"));
        auto *form = shell::ServiceRegistry::instance()->find<RegisterController>();
        form->setFullName(QStringLiteral("علی رضایی"));
        form->setPhone(phone);
        form->setPassword(QStringLiteral("secret-2"));
        form->setTermsAccepted(true);
        QFuture<bool> asked = form->phoneVerification();
        // Both a timeout and a refused request give nullptr, and result() is read only once the
        // future has finished. After a success the code screen has been pushed, so its controller
        // can be looked up.
        if (!f.settle([&] { return asked.isFinished(); }) || !asked.result())
            return nullptr;
        return shell::ServiceRegistry::instance()->find<OTPController>();
    }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup() { f.endTest(); }

    void resendWaitsTwoMinutes()
    {
        OTPController *otp = reachCodeScreen(QStringLiteral("09361000001"));
        QVERIFY(otp);
        auto *form = shell::ServiceRegistry::instance()->find<RegisterController>();
        // The tracking code stands in for "a code was requested": it stays the same while
        // resending is disabled and differs after a real resend.
        const QString firstTracking = form->command().trackingCode;
        QCOMPARE(otp->secondsLeft(), 120);
        QVERIFY(!otp->canResend());
        otp->resendCode(); // disabled: nothing happens
        f.drain(100);
        QCOMPARE(form->command().trackingCode, firstTracking);

        // 119 seconds leave 1 of the 120, still too early to resend; the next second brings 0 and
        // enables it. Five seconds more must leave it at 0 and not go below.
        f.timers->advance(119'000);
        QCOMPARE(otp->secondsLeft(), 1);
        QVERIFY(!otp->canResend());
        f.timers->advance(1000);
        QCOMPARE(otp->secondsLeft(), 0);
        QVERIFY(otp->canResend());
        f.timers->advance(5000);
        QCOMPARE(otp->secondsLeft(), 0);

        otp->resendCode();
        // The countdown starts again at once, before the service has answered, so a second press
        // cannot send another request in the meantime.
        QCOMPARE(otp->secondsLeft(), 120);
        QVERIFY(!otp->canResend());
        QVERIFY(f.settle([&] { return !form->isLoading(); }));
        QVERIFY(form->command().trackingCode != firstTracking);
        // A new code, not a new screen.
        QCOMPARE(f.routeNames(), (QStringList{QStringLiteral("/Home"), QStringLiteral("/Register"), QStringLiteral("/OTP")}));
        // One minute must take exactly 60 from the new 120. A leftover countdown running beside
        // the new one would make it fall faster.
        f.timers->advance(60'000);
        QCOMPARE(otp->secondsLeft(), 60);
        QVERIFY(!otp->canResend());
    }

    void wrongCodeKeepsDigitsAndScreen()
    {
        OTPController *otp = reachCodeScreen(QStringLiteral("09361000002"));
        QVERIFY(otp);
        // There is no separate submit step: setting a full six-digit code sends it. The result is
        // then reported through hasResult() and lastResult().
        otp->setCode(QStringLiteral("000000"));
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(!otp->lastResult());
        QVERIFY(!otp->isLoading());
        QCOMPARE(otp->code(), QStringLiteral("000000"));
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        QVERIFY(f.token().isEmpty());

        // The first result must be dropped by the time of the next wait, or settle() would return
        // at once with the old failure.
        otp->clear();
        QVERIFY(otp->code().isEmpty());
        otp->setCode(test::StoreProcess::demoCode());
        QVERIFY(f.settle([&] { return otp->hasResult(); }));
        QVERIFY(otp->lastResult());
        QVERIFY(!f.token().isEmpty());
    }

    void pastedText_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("sends");

        QTest::newRow("persian digits") << QStringLiteral("۱۲۳۴۵۶") << QStringLiteral("123456") << true;
        QTest::newRow("spaces") << QStringLiteral(" 123 456 ") << QStringLiteral("123456") << true;
        QTest::newRow("persian with spaces") << QStringLiteral("۱۲۳ ۴۵۶") << QStringLiteral("123456") << true;
        QTest::newRow("letters") << QStringLiteral("abcdef") << QString() << false;
        // Three digits remain after the space is dropped, which is too few to send, so they stay
        // in the field for the user to complete.
        QTest::newRow("short") << QStringLiteral("12 3") << QStringLiteral("123") << false;
    }

    void pastedText()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(bool, sends);
        // Static so that it keeps counting from row to row: the first row registers 09361000011,
        // the second 09361000012. Each row needs a number that has not been registered yet, and
        // two digits keep the number at eleven.
        static int n = 10;
        OTPController *otp = reachCodeScreen(QStringLiteral("093610000") + QString::number(++n));
        QVERIFY(otp);
        otp->setCode(pasted);
        QCOMPARE(otp->code(), kept);
        // Read directly after setCode(), before events are processed, so it shows whether this
        // very call started sending.
        QCOMPARE(otp->isLoading(), sends);
        if (sends) {
            QVERIFY(f.settle([&] { return otp->hasResult(); }));
            QVERIFY(otp->lastResult());
            QCOMPARE(f.routeNames(), QStringList{QStringLiteral("/")});
        } else {
            QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        }
    }

    void maskedPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("head");
        // The head is the first four digits and the tail the last four, 0912 and 4567 here. The
        // five-digit number in the next row keeps its head but has no tail, as the two would
        // overlap.
        QTest::newRow("eleven") << QStringLiteral("09121234567") << QStringLiteral("4567") << QStringLiteral("0912");
        QTest::newRow("short") << QStringLiteral("09121") << QString() << QStringLiteral("0912");
        QTest::newRow("none") << QString() << QString() << QString();
    }

    void maskedPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, tail);
        QFETCH(QString, head);
        QVariantMap args{{QStringLiteral("screenType"), QStringLiteral("ForgotPassword")}};
        // For the empty row the key is left out altogether, so the controller has to cope with a
        // missing argument and report an empty phone.
        if (!phone.isEmpty())
            args.insert(QStringLiteral("phone"), phone);
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/OTP"), args);
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        QVERIFY(otp);
        QCOMPARE(otp->phone(), phone);
        QCOMPARE(otp->phoneTail(), tail);
        QCOMPARE(otp->phoneHead(), head);
        QVERIFY(!otp->isRegister());
    }

    void noFormUnderneathDoesNotCrash()
    {
        shell::Navigator::instance()->pushNamedAndRemoveUntil(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/OTP"));
        auto *otp = shell::ServiceRegistry::instance()->find<OTPController>();
        QVERIFY(otp);
        QVERIFY(otp->screenType().isEmpty());
        // A full code would normally be sent, but with no form below there is nothing to send it
        // for, so loading does not start and the screen stays. The countdown works all the same,
        // and a resend still sets it back to 120.
        otp->setCode(QStringLiteral("123456"));
        QVERIFY(!otp->isLoading());
        QCOMPARE(f.currentRoute(), QStringLiteral("/OTP"));
        f.timers->advance(120'000);
        QVERIFY(otp->canResend());
        otp->resendCode();
        QCOMPARE(otp->secondsLeft(), 120);
    }

    void timerStopsWithTheScreen()
    {
        OTPController *otp = reachCodeScreen(QStringLiteral("09361000003"));
        QVERIFY(otp);
        // Counted before pop(), while the countdown is among the pending timers. Ending with
        // exactly one fewer shows that it has stopped and that closing the screen left no timer of
        // its own behind.
        const int pendingBefore = f.timers->pendingCount();
        QVERIFY(pendingBefore >= 1);
        QPointer<OTPController> alive(otp);
        shell::Navigator::instance()->pop();
        // The controller goes once the release delay has passed; its countdown must be gone too.
        f.timers->advance(test::AuthFixture::kRouteReleaseDelayMs);
        // An object released with deleteLater() is destroyed only when its deferred delete event
        // is handled, so those events are delivered here by hand. From then on otp must not be
        // used; only the QPointer can tell that the object is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QCOMPARE(f.timers->pendingCount(), pendingBefore - 1);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestOtp)
#include "tst_otp.moc"
